#pragma once

#include <optional>
#include <string>

namespace nimbrel {

// Output volume, mute and the current output device.
struct VolumeContent {
    // Fraction 0...1; absent when the output device offers no readable volume.
    std::optional<double> level{};
    bool isMuted = false;
    std::string deviceName{};

    bool operator==(const VolumeContent& other) const;
};

}  // namespace nimbrel
