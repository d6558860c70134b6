#pragma once

#include <cstdint>

namespace nimbrel {

// The login session the program runs in: whether it is the active, unlocked session on the console,
// and how often the computer woke from sleep, its clock was set and its time zone changed (each adds
// one, so that every one is a change).
struct SimulatedSessionState {
    bool active = true;
    std::uint64_t wakeCount = 0;
    std::uint64_t clockChangeCount = 0;
    std::uint64_t timeZoneChangeCount = 0;

    bool operator==(const SimulatedSessionState&) const = default;
};

}  // namespace nimbrel
