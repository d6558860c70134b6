#pragma once

#include <cstdint>
#include <optional>

#include "core/events/Date.h"

namespace nimbrel {

// The login session the program runs in: whether it is the active, unlocked session on the console,
// whether its screen is locked,
// and how often the computer woke from sleep, its clock was set and its time zone changed (each adds
// one, so that every one is a change), and the time its clock was last set to (absent: the machine's own
// time).
struct SimulatedSessionState {
    bool active = true;
    bool locked = false;
    std::uint64_t wakeCount = 0;
    std::uint64_t clockChangeCount = 0;
    std::uint64_t timeZoneChangeCount = 0;
    std::optional<Date> clockSetTo{};

    bool operator==(const SimulatedSessionState&) const = default;
};

}  // namespace nimbrel
