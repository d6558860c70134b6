/*
 * Picks the update framework client: a simulated run gets one built on the context's main
 * executor, a real run a null pointer that callers must expect.
 */
#include "platform/updates/UpdateFrameworkClientChooser.h"

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedUpdateFramework.h"

namespace nimbrel {

ClientChoice<UpdateFrameworkClient> ClientChooser<UpdateFrameworkClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedUpdateFramework>(context.mainExecutor), "simulated"};
    }
    return {nullptr, "none (releases come through the package manager)"};
}

}  // namespace nimbrel
