#pragma once

#include <cstdint>
#include <string>

#include "core/bluetooth/AudioRouteSnapshot.h"

namespace nimbrel {

// What the sound server tells of one sink, as the route monitor reads it.
struct PulseAudioSinkReading {
    std::uint32_t index = 0;
    std::string name{};
    std::string description{};
    // Its properties: "device.bus", "api.bluez5.address" (PipeWire), "device.string" (PulseAudio's
    // Bluetooth sinks write the device's address there), "api.bluez5.profile" or "bluetooth.protocol".
    std::string bus{};
    std::string bluezAddress{};
    std::string deviceString{};
    std::string profile{};
};

namespace PulseAudioSinkRoute {

// The sink as an output: its index, its name as the identity, its description (else "Bluetooth audio")
// and its transport: Bluetooth on the bluetooth bus (Low Energy for the LE audio profiles, whose names
// begin "bap"), else 0. A Bluetooth sink names the device's address when one of its properties holds a
// well-formed one.
AudioRouteSnapshot snapshot(const PulseAudioSinkReading& sink);

}  // namespace PulseAudioSinkRoute
}  // namespace nimbrel
