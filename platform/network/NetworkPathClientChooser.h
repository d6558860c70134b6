#pragma once

#include <memory>
#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/network/NetworkManagerConnection.h"
#include "platform/network/NetworkPathClient.h"

namespace nimbrel {

// On the desktop, NetworkManager's path over the program's one NetworkManagerConnection, followed as the
// manager comes, goes and comes back (without it there is no path, and the diagnostics report names the
// backend "unavailable" while the manager's name has no owner); a simulated run takes the simulated
// system's path.
template <>
struct ClientChooser<NetworkPathClient> {
    static constexpr std::string_view facility = "network";
    static ClientChoice<NetworkPathClient> choose(ClientSet& clients);
    // The choice of a run on the desktop, over the connection given (the program's own in `choose`).
    static ClientChoice<NetworkPathClient> onDesktop(std::shared_ptr<NetworkManagerConnection> manager);
};

}  // namespace nimbrel
