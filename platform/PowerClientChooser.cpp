/*
 * Picks the source of power readings: the simulated system in a simulated run, otherwise UPower
 * over the system bus. The desktop half works on whichever bus connection it is given, and passes
 * the client's isAvailable check along with the backend name.
 */
#include "platform/PowerClientChooser.h"

#include <memory>
#include <string>

#include "platform/ClientSet.h"
#include "platform/DBusPowerClient.h"
#include "platform/simulated/SimulatedPowerClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<PowerClient> ClientChooser<PowerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedPowerClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(QDBusConnection::systemBus());
}

ClientChoice<PowerClient> ClientChooser<PowerClient>::onDesktop(const QDBusConnection& systemBus) {
    return followedServiceChoice<PowerClient>(std::make_shared<DBusPowerClient>(systemBus), "UPower",
                                              &DBusPowerClient::isAvailable);
}

}  // namespace nimbrel
