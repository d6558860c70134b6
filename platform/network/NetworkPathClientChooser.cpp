/*
 * Picks the backend that tells the network path, paired with the name it is reported under: the
 * simulated system's in a simulated run, otherwise one over the NetworkManager connection obtained
 * from the client set.
 */
#include "platform/network/NetworkPathClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/network/NetworkManagerConnectionChooser.h"
#include "platform/network/NetworkManagerPathClient.h"
#include "platform/simulated/SimulatedNetworkPathClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedNetworkPathClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(clients.obtain<NetworkManagerConnection>());
}

ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::onDesktop(
    std::shared_ptr<NetworkManagerConnection> manager) {
    // Made before the next line moves `manager` away, after which it would be null and could not
    // be asked for its service.
    auto name = presenceBackendName(manager->service(), "NetworkManager");
    return {std::make_shared<NetworkManagerPathClient>(std::move(manager)), std::move(name)};
}

}  // namespace nimbrel
