#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/SleepWakeClient.h"

namespace nimbrel {

// The login manager's wakes when it answers on the system bus and the run is not simulated, else the
// simulated system's. The program's one wake signal: every component that follows wakes obtains it.
template <>
struct ClientChooser<SleepWakeClient> {
    static constexpr std::string_view facility = "wake";
    static ClientChoice<SleepWakeClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
