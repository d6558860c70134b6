/*
 * Builds the signal centre from the shared client context: the D-Bus centre takes both the system
 * and the session bus, the simulated one the simulated system and the main executor, and each is
 * returned with a short text naming its origin.
 */
#include "platform/signals/DistributedSignalCenterChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/signals/DBusDistributedSignalCenter.h"
#include "platform/simulated/SimulatedDistributedSignalCenter.h"

namespace nimbrel {

ClientChoice<DistributedSignalCenter> ClientChooser<DistributedSignalCenter>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        return {std::make_shared<DBusDistributedSignalCenter>(context.buses.system, context.buses.session),
                "login manager and screen saver"};
    }
    return {std::make_shared<SimulatedDistributedSignalCenter>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
