#pragma once

#include <cstdint>

namespace nimbrel {

// Why a hot key could not be registered.
struct HotKeyError {
    enum class Kind {
        // The desktop refused it with `code` (0 when the key has no form on this keyboard).
        registrationFailed,
        // Another program holds the combination.
        conflict,
        // No Ctrl, Alt or Super in it, or one the system keeps for itself.
        reserved,
        // This desktop offers no shortcut for the whole desktop (no X server).
        unavailable,
    };
    Kind kind = Kind::registrationFailed;
    std::int32_t code = 0;

    static HotKeyError registrationFailed(std::int32_t status) { return {Kind::registrationFailed, status}; }
    static HotKeyError conflict() { return {Kind::conflict, 0}; }
    static HotKeyError reserved() { return {Kind::reserved, 0}; }
    static HotKeyError unavailable() { return {Kind::unavailable, 0}; }

    bool operator==(const HotKeyError&) const = default;
};

}  // namespace nimbrel
