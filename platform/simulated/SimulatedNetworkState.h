#pragma once

#include <optional>

#include "core/events/ConnectivityContent.h"

namespace nimbrel {

// The simulated network: online over Wi-Fi, not metered, the radio powered, unless changed. Offline, the path has no
// interface whatever `interface` holds.
struct SimulatedNetworkState {
    bool isOnline = true;
    ConnectivityContent::InterfaceClass interface = ConnectivityContent::InterfaceClass::wifi;
    bool isExpensive = false;
    // The Wi-Fi radio is powered; absent on a machine without Wi-Fi.
    std::optional<bool> wifiPowered{true};

    bool operator==(const SimulatedNetworkState&) const = default;
};

}  // namespace nimbrel
