#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/network/NetworkManagerConnection.h"

namespace nimbrel {

// The program's one following of NetworkManager, shared by the network path and the Wi-Fi power. A
// desktop run always makes it on the system bus, whether the manager is there yet or not ("NetworkManager"
// in the report while it is, "unavailable" while it is not); a run on the simulated system has none
// ("none").
template <>
struct ClientChooser<NetworkManagerConnection> {
    static constexpr std::string_view facility = "network manager";

    static ClientChoice<NetworkManagerConnection> choose(ClientSet& clients);
};

}  // namespace nimbrel
