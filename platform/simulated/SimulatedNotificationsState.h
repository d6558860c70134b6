#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// The desktop notifications the program posted on the simulated system: written by the simulated
// notification server, read by tests and scenarios' observers; whether the server answers at all, set by
// tests. A scenario does not set it.
struct SimulatedNotificationsState {
    bool serverAnswers = true;
    // The summary of the notification posted last, and whether it played the desktop's sound.
    std::optional<std::string> lastSummary;
    bool lastPlayedSound = false;
    // How many notifications were posted, and the ids of those still shown (ids count from 1).
    std::uint32_t postCount = 0;
    std::vector<std::uint32_t> shown;

    bool operator==(const SimulatedNotificationsState&) const = default;
};

}  // namespace nimbrel
