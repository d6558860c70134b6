/*
 * Turns what the sound server tells of a sink into a route snapshot; only a sink on the Bluetooth
 * bus also gets a transport here and, where a property holds a well-formed one, a device address.
 */
#include "platform/bluetooth/PulseAudioSinkRoute.h"

#include <cctype>
#include <optional>

namespace nimbrel::PulseAudioSinkRoute {
namespace {

// Six pairs of hexadecimal digits joined by colons.
bool isDeviceAddress(const std::string& text) {
    if (text.size() != 17) return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto character = static_cast<unsigned char>(text[index]);
        // The colons stand at 2, 5, 8, 11 and 14; the cast above keeps isxdigit from getting a
        // negative value, which is undefined.
        if (index % 3 == 2 ? character != ':' : std::isxdigit(character) == 0) return false;
    }
    return true;
}

std::optional<std::string> addressOf(const PulseAudioSinkReading& sink) {
    for (const std::string* candidate : {&sink.bluezAddress, &sink.deviceString}) {
        if (isDeviceAddress(*candidate)) return *candidate;
    }
    return std::nullopt;
}

}  // namespace

AudioRouteSnapshot snapshot(const PulseAudioSinkReading& sink) {
    AudioRouteSnapshot route{
        .deviceID = sink.index,
        .deviceUID = sink.name,
        .deviceName = sink.description.empty() ? std::string("Bluetooth audio") : sink.description,
    };
    if (sink.bus == "bluetooth") {
        // A profile such as bap-sink gives low energy; a2dp-sink, or no profile at all, gives
        // classic.
        route.transportType = sink.profile.starts_with("bap") ? AudioRouteSnapshot::bluetoothLowEnergy
                                                              : AudioRouteSnapshot::bluetoothClassic;
        route.bluetoothAddress = addressOf(sink);
    }
    return route;
}

}  // namespace nimbrel::PulseAudioSinkRoute
