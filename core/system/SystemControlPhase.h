#pragma once

#include <optional>

#include "core/system/SystemControlFailure.h"

namespace nimbrel {

// What a control shows as a whole: not started, reading, usable, or unusable for a reason.
struct SystemControlPhase {
    enum class Kind { unavailable, inactive, loading, ready };

    Kind kind = Kind::inactive;
    // Present exactly when the kind is `unavailable`.
    std::optional<SystemControlFailure> failure;

    static SystemControlPhase unavailable(SystemControlFailure why) { return {Kind::unavailable, why}; }
    static SystemControlPhase inactive() { return {Kind::inactive, std::nullopt}; }
    static SystemControlPhase loading() { return {Kind::loading, std::nullopt}; }
    static SystemControlPhase ready() { return {Kind::ready, std::nullopt}; }

    bool operator==(const SystemControlPhase&) const = default;
};

// The user's last write request: none or finished, in flight, or refused or failed.
struct SystemControlOperation {
    enum class Kind { failed, idle, pending };

    Kind kind = Kind::idle;
    // Present exactly when the kind is `failed`.
    std::optional<SystemControlFailure> failure;

    static SystemControlOperation failed(SystemControlFailure why) { return {Kind::failed, why}; }
    static SystemControlOperation idle() { return {Kind::idle, std::nullopt}; }
    static SystemControlOperation pending() { return {Kind::pending, std::nullopt}; }

    bool operator==(const SystemControlOperation&) const = default;
};

}  // namespace nimbrel
