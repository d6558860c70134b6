#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/clock/SystemClockClient.h"

namespace nimbrel {

// The kernel's clock-set notice and the watch on the local zone file unless the run is simulated (the
// zone is still watched where the kernel refuses the notice), else the simulated session's counts.
template <>
struct ClientChooser<SystemClockClient> {
    static constexpr std::string_view facility = "clock changes";
    static ClientChoice<SystemClockClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
