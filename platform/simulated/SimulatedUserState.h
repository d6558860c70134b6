#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nimbrel {

// What the simulated person at the computer asks of the program through its menu and settings, for
// runs without those windows. Each request adds one to its counter, so that a repeated request is a
// change that the program sees again.
struct SimulatedUserState {
    // Deeper than any settings document nests (sections, members, their values); every reader and
    // merger of an edit refuses more, so that none recurses without bound.
    static constexpr std::size_t maximumSettingsEditNesting = 16;

    // The longest countdown the user starts: a day.
    static constexpr double longestTimerSeconds = 86400;

    // "Send test event" from the diagnostics page.
    std::uint64_t testEventRequests = 0;
    // Countdowns started from the island's timer actions; `timerSeconds` is the last one's length, more
    // than zero and at most longestTimerSeconds.
    std::uint64_t timerStartRequests = 0;
    double timerSeconds = 0;
    // Edits of the settings; `settingsEdit` is the last one.
    std::uint64_t settingsEditRequests = 0;
    // A JSON object of settings sections with the members to change, e.g. {"general":{"expandOnHover":true}}.
    std::string settingsEdit;

    bool operator==(const SimulatedUserState&) const = default;
};

}  // namespace nimbrel
