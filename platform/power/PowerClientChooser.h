#pragma once

#include <memory>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/power/PowerClient.h"

namespace nimbrel {

// On the desktop, UPower (with the power-profiles daemon) on the system bus, followed as it comes, goes
// and comes back: without it the power is unavailable (and reads as a computer without a battery), and
// the diagnostics report names the backend "unavailable" while UPower's name has no owner. A simulated
// run takes the simulated system's power.
template <>
struct ClientChooser<PowerClient> {
    static constexpr std::string_view facility = "power";
    static ClientChoice<PowerClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, on the bus given (the program's own in `choose`).
    static ClientChoice<PowerClient> onDesktop(const std::shared_ptr<DesktopBus>& systemBus);
};

}  // namespace nimbrel
