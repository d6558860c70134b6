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
struct AppleScriptReply {
    std::optional<std::string> text;
    std::string data;

    bool operator==(const AppleScriptReply&) const = default;
};

// A script that ran into an error: the engine's error number, none when it named none.
struct AppleScriptFailure {
    std::optional<std::int64_t> errorNumber;

    bool operator==(const AppleScriptFailure&) const = default;
};

using AppleScriptExecution = std::variant<AppleScriptReply, AppleScriptFailure>;

// A compiled script, run as often as wanted. Runs synchronously on the thread that calls it, for as
// long as the script takes (each Apple Event it sends waits at most as long as its time-out block says).
// `stop` asks a script under way to give up: it then sends nothing more, and a wait that can end early
// does, failing as timed out.
class CompiledAppleScript {
public:
    virtual ~CompiledAppleScript() = default;
    virtual AppleScriptExecution execute(const std::stop_token& stop) = 0;

protected:
    CompiledAppleScript() = default;
    CompiledAppleScript(const CompiledAppleScript&) = default;
    CompiledAppleScript& operator=(const CompiledAppleScript&) = default;
};

// Where scripts are compiled and run: the simulated system's players, or the real players of the
// session. An engine is used from one script runner's executor at a time.
class AppleScriptEngine {
public:
    virtual ~AppleScriptEngine() = default;
    // The compiled form of `text`; none when the text does not compile.
    virtual std::unique_ptr<CompiledAppleScript> compile(std::string_view text) = 0;

protected:
    AppleScriptEngine() = default;
    AppleScriptEngine(const AppleScriptEngine&) = default;
    AppleScriptEngine& operator=(const AppleScriptEngine&) = default;
};

}  // namespace nimbrel
