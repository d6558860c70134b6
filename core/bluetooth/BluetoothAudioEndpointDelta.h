#pragma once

#include <vector>

#include "core/bluetooth/AudioRouteSnapshot.h"

namespace nimbrel {

// The Bluetooth outputs that appeared and went away between two lists, each ascending by UID. An output
// present in both under one UID is in neither, whatever else of it changed.
struct BluetoothAudioEndpointDelta {
    std::vector<AudioRouteSnapshot> added;
    std::vector<AudioRouteSnapshot> removed;

    static BluetoothAudioEndpointDelta between(const std::vector<AudioRouteSnapshot>& previous,
                                               const std::vector<AudioRouteSnapshot>& current);
};

}  // namespace nimbrel
