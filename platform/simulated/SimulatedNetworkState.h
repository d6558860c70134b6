#pragma once

#include "core/events/ConnectivityContent.h"

namespace nimbrel {

// The simulated network: online over Wi-Fi, not metered, unless changed. Offline, the path has no
// interface whatever `interface` holds.
struct SimulatedNetworkState {
    bool isOnline = true;
    ConnectivityContent::InterfaceClass interface = ConnectivityContent::InterfaceClass::wifi;
    bool isExpensive = false;

    bool operator==(const SimulatedNetworkState&) const = default;
};

}  // namespace nimbrel
