#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/signals/DistributedSignalCenter.h"

namespace nimbrel {

// The login manager and the screen saver over D-Bus unless the run is simulated; the simulated
// system's session otherwise.
template <>
struct ClientChooser<DistributedSignalCenter> {
    static constexpr std::string_view facility = "session signals";
    static ClientChoice<DistributedSignalCenter> choose(ClientSet& clients);
};

}  // namespace nimbrel
