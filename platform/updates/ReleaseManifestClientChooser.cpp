/*
 * Picks the release manifest client by the context's simulated-run flag: the simulated service is
 * handed the main executor, while the network client runs on its default endpoint and settings.
 */
#include "platform/updates/ReleaseManifestClientChooser.h"

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedReleaseService.h"
#include "platform/updates/ManifestDownload.h"

namespace nimbrel {

ClientChoice<ReleaseManifestClient> ClientChooser<ReleaseManifestClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedReleaseService>(context.mainExecutor), "simulated"};
    }
    return {std::make_shared<NetworkReleaseManifestClient>(), "HTTPS"};
}

}  // namespace nimbrel
