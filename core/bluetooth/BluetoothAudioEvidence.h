#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Why a connected Bluetooth device counts as an audio device.
enum class BluetoothAudioEvidence {
    // Its major device class is Audio/Video.
    deviceClass,
    // Its name holds a word of an audio product.
    knownProduct,
    // Its name matches the current Bluetooth audio output.
    coreAudioRoute,
    // No evidence: not treated as an audio device.
    none,
};

// "class", "known-product", "audio-route", "none": the texts of the log.
std::string_view evidenceText(BluetoothAudioEvidence evidence);

// The Bluetooth major device class of audio and video devices.
inline constexpr std::uint32_t audioVideoMajorClass = 4;

// The class first, then the route match, then the name.
BluetoothAudioEvidence audioEvidence(std::uint32_t majorClass, const std::optional<std::string>& name,
                                     bool matchesCurrentAudioRoute);

}  // namespace nimbrel
