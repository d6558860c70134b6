#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/PowerClient.h"

namespace nimbrel {

// UPower (with the power-profiles daemon) when it answers on the system bus and the run is not simulated,
// else the simulated system's power.
template <>
struct ClientChooser<PowerClient> {
    static constexpr std::string_view facility = "power";
    static ClientChoice<PowerClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
