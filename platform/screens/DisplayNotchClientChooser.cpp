/*
 * Picks the source of camera housings: the simulated system's in a simulated run, otherwise a
 * client that reports none.
 */
#include "platform/screens/DisplayNotchClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/screens/DesktopDisplayNotchClient.h"
#include "platform/simulated/SimulatedDisplayNotches.h"

namespace nimbrel {

ClientChoice<DisplayNotchClient> ClientChooser<DisplayNotchClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        // This client holds no state and needs neither the bus nor the executor.
        return {std::make_shared<DesktopDisplayNotchClient>(), "none"};
    }
    return {std::make_shared<SimulatedDisplayNotches>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
