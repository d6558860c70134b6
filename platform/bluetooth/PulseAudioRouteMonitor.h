#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "platform/PulseAudioReconnection.h"
#include "platform/bluetooth/AudioRouteMonitor.h"

namespace nimbrel {

class PulseAudioRouteSession;

// The audio route on the sound server (PulseAudio, or PipeWire speaking its protocol): the default sink
// is the route, and the sinks on the Bluetooth bus are the Bluetooth outputs. Each start opens a
// connection of its own and subscribes to the server's sink and server events; the initial route and
// outputs follow once the subscription is in place, then a new default sink is a route change and a
// sink that comes or goes a change of the outputs. A refused subscription is logged and leaves route
// events unavailable until the next start. When the server goes away (a restart, a crash) the monitor
// connects again by itself, after a delay that doubles from `first` up to `longest`, and then reports
// the route and outputs as initial again, as after a start. The handlers run on the main executor.
class PulseAudioRouteMonitor final : public AudioRouteMonitor {
public:
    // `server` as for the audio output client; absent, the library's own choice.
    PulseAudioRouteMonitor(std::shared_ptr<Executor> mainExecutor, std::optional<std::string> server = std::nullopt,
                           PulseAudioReconnectDelays delays = {});
    ~PulseAudioRouteMonitor() override;
    PulseAudioRouteMonitor(const PulseAudioRouteMonitor&) = delete;
    PulseAudioRouteMonitor& operator=(const PulseAudioRouteMonitor&) = delete;

    void start(RouteHandler onChange, OutputsHandler onBluetoothOutputsChange) override;
    void stop() override;
    bool routeEventsAvailable() const override;

private:
    std::shared_ptr<Executor> mainExecutor_;
    std::optional<std::string> server_;
    PulseAudioReconnectDelays delays_;
    std::shared_ptr<PulseAudioRouteSession> session_;
    std::shared_ptr<std::atomic<bool>> listening_;
};

}  // namespace nimbrel
