#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// The simulated system's default audio output. The volume is kept as it was set, unchecked, the way a
// sound server may report any value; the simulated client clamps it as the real one does.
struct SimulatedAudioState {
    // The default output's name; absent when there is no default output.
    std::optional<std::string> outputDevice{"Speakers"};
    // The outputs that can be picked, by name (which is also their id); the default one among them.
    std::vector<std::string> outputs{"Speakers", "Headphones"};
    // Absent when the device has no volume that can be read.
    std::optional<double> volume{0.5};
    bool muted = false;

    bool operator==(const SimulatedAudioState&) const = default;
};

}  // namespace nimbrel
