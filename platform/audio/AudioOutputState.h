#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/system/AudioOutputKind.h"

namespace nimbrel {

// The system's default audio output as the audio output client reports it.
struct AudioOutputState {
    // What a device that gives no name of its own is called.
    static constexpr const char* unnamedDeviceName = "Audio device";

    // The default output's name; empty when there is no default output.
    std::string deviceName;
    // The output's volume as one scalar in 0...1; absent when the device has none that can be read.
    std::optional<double> scalarVolume;
    bool isMuted = false;
    // True while a default output exists.
    bool isAvailable = false;
    // What the output plays through, where the sound server tells it.
    AudioOutputKind kind = AudioOutputKind::unknown;

    // The state while there is no default output.
    static AudioOutputState noOutputDevice() { return {}; }

    bool operator==(const AudioOutputState&) const = default;
};

// A volume read from the system, which the client does not trust: a value that is not a number or is
// infinite reads as no volume; anything else is clamped into 0...1.
inline std::optional<double> trustedScalarVolume(double untrusted) {
    if (!std::isfinite(untrusted)) {
        return std::nullopt;
    }
    return std::clamp(untrusted, 0.0, 1.0);
}

// A level asked of the client, written as a volume in 0...1; a level that is not a number writes nothing.
inline std::optional<double> writableScalarVolume(double level) {
    if (std::isnan(level)) {
        return std::nullopt;
    }
    return std::clamp(level, 0.0, 1.0);
}

}  // namespace nimbrel
