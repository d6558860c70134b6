/*
 * Picks the route monitor from the run's context and pairs it with a backend name. On the desktop
 * both are made from the same connection, obtained from the client set, so the name describes what
 * the monitor uses.
 */
#include "platform/bluetooth/AudioRouteMonitorChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/bluetooth/PulseAudioRouteMonitor.h"

namespace nimbrel {

ClientChoice<AudioRouteMonitor> ClientChooser<AudioRouteMonitor>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        const auto connection = clients.obtain<PulseAudioConnection>();
        return {std::make_shared<PulseAudioRouteMonitor>(context.mainExecutor, connection),
                soundServerBackendName(connection)};
    }
    return {nullptr, "none"};
}

}  // namespace nimbrel
