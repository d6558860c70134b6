#pragma once

#include <memory>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// On the desktop, the login manager's wakes on the system bus, heard whenever the manager is there (the
// diagnostics report names the backend "unavailable" while it is not); a simulated run takes the simulated
// system's. The program's one wake signal: every component that follows wakes obtains it.
template <>
struct ClientChooser<SleepWakeClient> {
    static constexpr std::string_view facility = "wake";
    static ClientChoice<SleepWakeClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, on the bus given (the program's own in `choose`).
    static ClientChoice<SleepWakeClient> onDesktop(const std::shared_ptr<DesktopBus>& systemBus);
};

}  // namespace nimbrel
