#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/bluetooth/BluetoothClient.h"

namespace nimbrel {

// BlueZ when it is offered on the system bus and the run is not simulated, else the simulated system's
// Bluetooth.
template <>
struct ClientChooser<BluetoothClient> {
    static constexpr std::string_view facility = "bluetooth";
    static ClientChoice<BluetoothClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
