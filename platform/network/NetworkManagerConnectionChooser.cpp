/*
 * Makes the connection on the system bus and names it for the report, or gives a null one in a
 * simulated run.
 */
#include "platform/network/NetworkManagerConnectionChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"

namespace nimbrel {

ClientChoice<NetworkManagerConnection> ClientChooser<NetworkManagerConnection>::choose(ClientSet& clients) {
    if (clients.context().simulatedRun) {
        return {nullptr, "none"};
    }
    auto connection = std::make_shared<NetworkManagerConnection>(clients.context().buses.system);
    // Taken before the return moves the connection away, as it needs its watch.
    auto name = presenceBackendName(connection->service(), "NetworkManager");
    return {std::move(connection), std::move(name)};
}

}  // namespace nimbrel
