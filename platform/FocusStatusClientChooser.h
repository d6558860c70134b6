#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/FocusStatusClient.h"

namespace nimbrel {

// The session's notification server when it is on the session bus and the run is not simulated, else
// the simulated system's public Focus status.
template <>
struct ClientChooser<FocusStatusClient> {
    static constexpr std::string_view facility = "focus status";
    static ClientChoice<FocusStatusClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
