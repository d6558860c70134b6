#pragma once

#include <memory>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/bluetooth/BluetoothClient.h"
#include "platform/dbus/DesktopBus.h"

namespace nimbrel {

// On the desktop, BlueZ on the system bus, followed as it comes, goes and comes back (without it there is
// no host controller, and the diagnostics report names the backend "unavailable" while BlueZ's name has
// no owner); a simulated run takes the simulated system's Bluetooth.
template <>
struct ClientChooser<BluetoothClient> {
    static constexpr std::string_view facility = "bluetooth";
    static ClientChoice<BluetoothClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, on the bus given (the program's own in `choose`).
    static ClientChoice<BluetoothClient> onDesktop(const std::shared_ptr<DesktopBus>& systemBus);
};

}  // namespace nimbrel
