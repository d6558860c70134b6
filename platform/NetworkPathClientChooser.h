#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/NetworkPathClient.h"

namespace nimbrel {

// The desktop's network path when Qt has a network-information backend and the run is not simulated,
// named after that backend; else the simulated system's. Outside a simulated run the choice between
// the two is made the first time the path is asked for (or the backend named).
template <>
struct ClientChooser<NetworkPathClient> {
    static constexpr std::string_view facility = "network";
    static ClientChoice<NetworkPathClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
