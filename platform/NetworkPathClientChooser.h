#pragma once

#include <string_view>

#include <QDBusConnection>

#include "platform/ClientChooser.h"
#include "platform/NetworkPathClient.h"

namespace nimbrel {

// On the desktop, NetworkManager's path on the system bus, followed as the manager comes, goes and comes
// back (without it there is no path, and the diagnostics report names the backend "unavailable" until
// the manager answers); a simulated run takes the simulated system's path.
template <>
struct ClientChooser<NetworkPathClient> {
    static constexpr std::string_view facility = "network";
    static ClientChoice<NetworkPathClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, on the bus given (the program's own in `choose`).
    static ClientChoice<NetworkPathClient> onDesktop(const QDBusConnection& systemBus);
};

}  // namespace nimbrel
