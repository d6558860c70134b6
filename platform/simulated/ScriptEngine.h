#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

namespace nimbrel {

// What a script answered: its text form (none when the answer has no text form) and its raw bytes
// (always present, possibly empty).
struct ScriptReply {
    std::optional<std::string> text;
    std::string data;

    bool operator==(const ScriptReply&) const = default;
};

// A script that ran into an error: the engine's error number, none when it named none.
struct ScriptFailure {
    std::optional<std::int64_t> errorNumber;

    bool operator==(const ScriptFailure&) const = default;
};

using ScriptExecution = std::variant<ScriptReply, ScriptFailure>;

// A compiled script, run as often as wanted. Runs synchronously on the thread that calls it, for as
// long as the script takes (each command it sends to an application waits at most as long as its time-out block says).
// `stop` asks a script under way to give up: it then sends nothing more, and a wait that can end early
// does, failing as timed out.
class CompiledScript {
public:
    virtual ~CompiledScript() = default;
    virtual ScriptExecution execute(const std::stop_token& stop) = 0;

protected:
    CompiledScript() = default;
    CompiledScript(const CompiledScript&) = default;
    CompiledScript& operator=(const CompiledScript&) = default;
};

// Where scripts are compiled and run: the simulated system's players, or the real players of the
// session. An engine is used from one script runner's executor at a time.
class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;
    // The compiled form of `text`; none when the text does not compile.
    virtual std::unique_ptr<CompiledScript> compile(std::string_view text) = 0;

protected:
    ScriptEngine() = default;
    ScriptEngine(const ScriptEngine&) = default;
    ScriptEngine& operator=(const ScriptEngine&) = default;
};

}  // namespace nimbrel
