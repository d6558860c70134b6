#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/workspace/WorkspaceEventsClient.h"

namespace nimbrel {

// The desktop's workspace events (the X server's application in front, the login manager's session) on
// a desktop run, each part there while its service is (named by those it has in the diagnostics report,
// "unavailable" without either); a simulated run follows the simulated system's. Both tell the wakes of
// the one wake signal, which they obtain first.
template <>
struct ClientChooser<WorkspaceEventsClient> {
    static constexpr std::string_view facility = "workspace events";
    static ClientChoice<WorkspaceEventsClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
