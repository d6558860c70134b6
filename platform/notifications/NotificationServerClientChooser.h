#pragma once

#include <memory>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/notifications/NotificationServerClient.h"

namespace nimbrel {

// On the desktop, the notification server on the session bus, asked at each use, so that it serves
// whenever it runs or the bus can start it (the diagnostics report names the backend "unavailable" while
// neither holds); a simulated run takes the simulated system's.
template <>
struct ClientChooser<NotificationServerClient> {
    static constexpr std::string_view facility = "notifications";
    static ClientChoice<NotificationServerClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, on the bus given (the program's own in `choose`).
    static ClientChoice<NotificationServerClient> onDesktop(const std::shared_ptr<DesktopBus>& sessionBus);
};

}  // namespace nimbrel
