#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

// The cue sounds the program played on the simulated system: written by the simulated client, read by
// tests and scenarios' observers. A scenario does not set it.
struct SimulatedSoundsState {
    // The name of the cue played last; absent before the first.
    std::optional<std::string> lastCue;
    // How many cues were played.
    std::uint64_t playCount = 0;

    bool operator==(const SimulatedSoundsState&) const = default;
};

}  // namespace nimbrel
