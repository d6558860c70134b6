/*
 * Builds the workspace client for a run and pairs it with the name it is reported under.
 */
#include "platform/workspace/WorkspaceClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedWorkspaceClient.h"
#include "platform/workspace/DesktopWorkspaceClient.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

ClientChoice<WorkspaceClient> ClientChooser<WorkspaceClient>::choose(ClientSet& clients) {
    // Made before the branch because both outcomes need it: a simulated run hands it to the
    // simulated client, any other returns it directly.
    auto desktop = std::make_shared<DesktopWorkspaceClient>(clients.context().buses.session,
                                                            clients.obtain<WorkspaceEventsClient>());
    if (clients.context().simulatedRun) {
        return {std::make_shared<SimulatedWorkspaceClient>(clients.context().system, std::move(desktop)), "simulated"};
    }
    return {std::move(desktop), "GIO"};
}

}  // namespace nimbrel
