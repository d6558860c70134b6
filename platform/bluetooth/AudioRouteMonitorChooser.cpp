#include "platform/bluetooth/AudioRouteMonitorChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/SoundServerProbe.h"
#include "platform/bluetooth/PulseAudioRouteMonitor.h"

namespace nimbrel {

ClientChoice<AudioRouteMonitor> ClientChooser<AudioRouteMonitor>::choose(ClientSet& clients,
                                                                         std::optional<std::string> server,
                                                                         std::chrono::milliseconds timeout) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun && soundServerAcceptsConnection(server, timeout)) {
        return {std::make_shared<PulseAudioRouteMonitor>(context.mainExecutor, std::move(server)), "PulseAudio"};
    }
    return {nullptr, "none"};
}

}  // namespace nimbrel
