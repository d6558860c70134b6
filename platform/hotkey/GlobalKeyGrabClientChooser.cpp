/*
 * Tries the X11 key grab first, whatever the kind of run, and only then lets simulatedRun decide
 * between the simulated client and the one that refuses every grab.
 */
#include "platform/hotkey/GlobalKeyGrabClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/hotkey/UnavailableGlobalKeyGrabClient.h"
#include "platform/hotkey/X11GlobalKeyGrabClient.h"
#include "platform/simulated/SimulatedGlobalKeyGrabClient.h"

namespace nimbrel {

ClientChoice<GlobalKeyGrabClient> ClientChooser<GlobalKeyGrabClient>::choose(ClientSet& clients) {
    // A null result means Qt does not run on X11, so this one test both detects the X server and
    // takes the client.
    if (std::shared_ptr<GlobalKeyGrabClient> x11 = X11GlobalKeyGrabClient::create(clients.context().mainExecutor)) {
        return {std::move(x11), X11GlobalKeyGrabClient::name};
    }
    if (clients.context().simulatedRun) {
        return {std::make_shared<SimulatedGlobalKeyGrabClient>(), "simulated"};
    }
    return {std::make_shared<UnavailableGlobalKeyGrabClient>(), "unavailable"};
}

}  // namespace nimbrel
