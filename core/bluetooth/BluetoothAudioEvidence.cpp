/*
 * Decides which sign, if any, marks a device as audio and names that sign for the log. The checks
 * run in a fixed order and the first match returns, so a device that meets several reports only
 * one.
 */
#include "core/bluetooth/BluetoothAudioEvidence.h"

#include <algorithm>
#include <array>

#include "core/bluetooth/BluetoothDeviceText.h"

namespace nimbrel {

std::string_view evidenceText(BluetoothAudioEvidence evidence) {
    switch (evidence) {
    case BluetoothAudioEvidence::deviceClass:
        return "class";
    case BluetoothAudioEvidence::knownProduct:
        return "known-product";
    case BluetoothAudioEvidence::coreAudioRoute:
        return "audio-route";
    case BluetoothAudioEvidence::none:
        break;
    }
    return "none";
}

BluetoothAudioEvidence audioEvidence(std::uint32_t majorClass, const std::optional<std::string>& name,
                                     bool matchesCurrentAudioRoute) {
    if (majorClass == audioVideoMajorClass) {
        return BluetoothAudioEvidence::deviceClass;
    }
    // Tested before the name, so a device called "headset" that is also the current output reports
    // the route.
    if (matchesCurrentAudioRoute) {
        return BluetoothAudioEvidence::coreAudioRoute;
    }
    static constexpr std::array<std::string_view, 6> productWords{"airpods",   "beats",      "earbuds",
                                                                  "earphones", "headphones", "headset"};
    const std::string key = nameKey(name);
    // A word counts anywhere inside the key, even within a longer word. The comparison is exact
    // and the words are lower case, so the key must be lower case there to match.
    if (std::any_of(productWords.begin(), productWords.end(),
                    [&key](std::string_view word) { return key.find(word) != std::string::npos; })) {
        return BluetoothAudioEvidence::knownProduct;
    }
    return BluetoothAudioEvidence::none;
}

}  // namespace nimbrel
