/*
 * Picks the source of the network path: the simulated system in a simulated run, otherwise
 * NetworkManager on the system bus. The desktop half takes the bus as a parameter, so it can be
 * run on another connection. It hands the client's isServing check along with the backend name.
 */
#include "platform/NetworkPathClientChooser.h"

#include <memory>
#include <string>

#include "platform/ClientSet.h"
#include "platform/NetworkManagerPathClient.h"
#include "platform/simulated/SimulatedNetworkPathClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedNetworkPathClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(QDBusConnection::systemBus());
}

ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::onDesktop(const QDBusConnection& systemBus) {
    return followedServiceChoice<NetworkPathClient>(std::make_shared<NetworkManagerPathClient>(systemBus),
                                                    "NetworkManager", &NetworkManagerPathClient::isServing);
}

}  // namespace nimbrel
