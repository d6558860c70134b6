#pragma once

#include <exception>

namespace nimbrel {

// Stored settings bytes that do not read as a settings document: not JSON text, or JSON whose
// top-level value is not an object. It carries no cause; any two are equal.
class SettingsLoadError : public std::exception {
public:
    enum class Reason { unreadable };

    Reason reason() const { return Reason::unreadable; }
    const char* what() const noexcept override { return "unreadable settings document"; }

    friend bool operator==(const SettingsLoadError&, const SettingsLoadError&) { return true; }
};

}  // namespace nimbrel
