#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace nimbrel {

// Why a script run failed.
class ScriptRunError {
public:
    enum class Case {
        // The text could not be compiled.
        compilationFailed,
        // The calling task was cancelled before the script was compiled or before it was executed.
        cancelled,
        // The user has not allowed this program to control the target application (error -1743).
        automationDenied,
        // Any other execution error, with its number (-1 when the engine named none).
        executionFailed,
    };

    // The scripting error number of a refused automation request.
    static constexpr std::int64_t automationDeniedNumber = -1743;

    static ScriptRunError compilationFailed() { return ScriptRunError(Case::compilationFailed); }
    static ScriptRunError cancelled() { return ScriptRunError(Case::cancelled); }
    // -1743 gives automationDenied, any other number executionFailed with it; none gives -1.
    static ScriptRunError ofExecutionError(std::optional<std::int64_t> errorNumber) {
        const std::int64_t number = errorNumber.value_or(-1);
        if (number == automationDeniedNumber) {
            return ScriptRunError(Case::automationDenied);
        }
        return ScriptRunError(Case::executionFailed, number);
    }

    Case kind() const { return case_; }
    // The execution error's number; 0 for the other cases.
    std::int64_t errorNumber() const { return errorNumber_; }

    bool operator==(const ScriptRunError&) const = default;

private:
    explicit ScriptRunError(Case kind, std::int64_t errorNumber = 0) : case_(kind), errorNumber_(errorNumber) {}

    Case case_;
    std::int64_t errorNumber_;
};

// What a run returns: its value, or why it failed. Nothing is thrown.
template <typename Value>
using ScriptResult = std::variant<Value, ScriptRunError>;

// A run read as text: the reply's text form, or none when it has no text form.
using ScriptTextResult = ScriptResult<std::optional<std::string>>;

}  // namespace nimbrel
