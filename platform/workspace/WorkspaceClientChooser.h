#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

// The desktop's workspace (links, and applications from the desktop's entries through GIO) unless the
// run is simulated; a simulated run finds, opens and activates the simulated system's applications and
// hands links and content types on to the desktop.
template <>
struct ClientChooser<WorkspaceClient> {
    static constexpr std::string_view facility = "workspace";
    static ClientChoice<WorkspaceClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
