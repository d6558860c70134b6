#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/updates/UpdateFrameworkClient.h"

namespace nimbrel {

// A Linux desktop has no framework that replaces a running program in place (the package manager installs
// releases): a real run has none, and its installer reports in-app updates unconfigured. A simulated run
// has the simulated system's framework.
template <>
struct ClientChooser<UpdateFrameworkClient> {
    static constexpr std::string_view facility = "update framework";
    static ClientChoice<UpdateFrameworkClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
