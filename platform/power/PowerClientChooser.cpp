/*
 * Picks the power client of a run, simulated or on the system bus, and pairs it with the backend
 * name shown in diagnostics.
 */
#include "platform/power/PowerClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/power/DBusPowerClient.h"
#include "platform/simulated/SimulatedPowerClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<PowerClient> ClientChooser<PowerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedPowerClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(context.buses.system);
}

ClientChoice<PowerClient> ClientChooser<PowerClient>::onDesktop(const std::shared_ptr<DesktopBus>& systemBus) {
    auto client = std::make_shared<DBusPowerClient>(systemBus);
    // Must come before the return, which moves the client away and leaves the pointer null. The
    // name uses the client's own watch of UPower rather than a second one.
    auto name = presenceBackendName(client->upower(), "UPower");
    return {std::move(client), std::move(name)};
}

}  // namespace nimbrel
