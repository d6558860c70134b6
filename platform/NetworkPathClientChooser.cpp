#include "platform/NetworkPathClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/QtNetworkPathClient.h"
#include "platform/simulated/SimulatedNetworkPathClient.h"

namespace nimbrel {

ClientChoice<NetworkPathClient> ClientChooser<NetworkPathClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        if (std::shared_ptr<QtNetworkPathClient> client = QtNetworkPathClient::create()) {
            std::string name(client->backendName());
            return {std::move(client), std::move(name)};
        }
    }
    return {std::make_shared<SimulatedNetworkPathClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
