/*
 * Picks the backend behind each system control from the run's context: a simulated run gets a
 * simulated backend built on `context.system`, any other run one built on a connection obtained
 * from the client set. Each choice pairs the backend with the name to report for it.
 */
#include "platform/system/SystemControlBackendChoosers.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/network/NetworkManagerConnectionChooser.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "platform/system/NetworkManagerWiFiBackend.h"
#include "platform/system/PulseAudioSystemRoutingBackend.h"

namespace nimbrel {

namespace {

// The name of an output whose description is blank.
constexpr const char* unnamedOutput = "Audio output";

}  // namespace

ClientChoice<SystemAudioRoutingBackend> ClientChooser<SystemAudioRoutingBackend>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        // Kept in a variable because the backend and the reported name must both come from the
        // same connection.
        const auto connection = clients.obtain<PulseAudioConnection>();
        return {std::make_shared<PulseAudioSystemRoutingBackend>(connection, unnamedOutput),
                soundServerBackendName(connection)};
    }
    return {std::make_shared<SimulatedSystemRoutingBackend>(context.system, unnamedOutput), "simulated"};
}

ClientChoice<SystemWiFiPowerBackend> ClientChooser<SystemWiFiPowerBackend>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    // The connection is obtained inside this branch, so choosing for a simulated run asks for
    // none.
    if (!context.simulatedRun) {
        return {std::make_shared<NetworkManagerWiFiBackend>(clients.obtain<NetworkManagerConnection>()),
                "NetworkManager"};
    }
    return {std::make_shared<SimulatedWiFiPowerBackend>(context.system), "simulated"};
}

}  // namespace nimbrel
