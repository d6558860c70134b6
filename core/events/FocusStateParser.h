#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/events/FocusContent.h"

// Reads a Focus store of files: its assertions document (which Focus mode is on) and its configurations
// document (the user's modes), as the simulated system writes them. Pure
// functions of the documents' bytes; the documents may be damaged or hostile, and nothing here throws.
// The documents are searched as whole trees, so their exact nesting does not matter.
namespace nimbrel::FocusStateParser {

// The Focus mode that is on.
struct ActiveFocus {
    // The mode identifier exactly as found in the assertions document.
    std::string identifier;
    FocusContent::Kind kind = FocusContent::Kind::custom;
    // The user's name and symbol of a custom mode; absent for built-in kinds.
    std::optional<std::string> customName;
    std::optional<std::string> customSymbolName;

    bool operator==(const ActiveFocus& other) const;
};

// What the store says: a mode is on, no mode is on, or the store cannot be read.
class Resolution {
public:
    static Resolution active(ActiveFocus focus) { return Resolution(std::move(focus)); }
    // No assertions document, or one that is not JSON.
    static Resolution unreadable() { return Resolution(Case::unreadable); }
    // A readable assertions document in which no mode is asserted.
    static Resolution inactive() { return Resolution(Case::inactive); }

    bool isUnreadable() const { return case_ == Case::unreadable; }
    bool isInactive() const { return case_ == Case::inactive; }
    // The mode of an active resolution; absent for the other two.
    const std::optional<ActiveFocus>& activeFocus() const { return focus_; }

    bool operator==(const Resolution& other) const = default;

private:
    enum class Case { active, unreadable, inactive };
    explicit Resolution(ActiveFocus focus) : case_(Case::active), focus_(std::move(focus)) {}
    explicit Resolution(Case c) : case_(c) {}

    Case case_;
    std::optional<ActiveFocus> focus_;
};

// A custom mode's name (trimmed, never empty) and symbol (may be absent, never empty).
struct CustomConfiguration {
    std::string name;
    std::optional<std::string> symbol;

    bool operator==(const CustomConfiguration& other) const;
};

// Reads both documents; the configurations are consulted only for a custom mode, and a missing or
// unreadable configurations document only loses its name and symbol.
Resolution resolve(std::optional<std::string_view> assertions, std::optional<std::string_view> configurations);

// The active mode of `resolve`, or nothing when no mode is on or the store is unreadable.
std::optional<ActiveFocus> active(std::optional<std::string_view> assertions,
                                  std::optional<std::string_view> configurations);

// The first non-empty "assertionDetailsModeIdentifier" anywhere in the assertions document.
std::optional<std::string> activeIdentifier(std::string_view assertions);

// The kind a mode identifier names, by keywords in its lower-cased form; `custom` when none applies.
FocusContent::Kind kind(std::string_view identifier);

// The name and symbol of the first object in the configurations document that describes the mode
// `identifier` (by "modeIdentifier", or failing that "identifier"); nothing when there is no such
// object, it has no usable name, or the bytes are not JSON.
std::optional<CustomConfiguration> customConfiguration(std::string_view identifier, std::string_view configurations);

}  // namespace nimbrel::FocusStateParser
