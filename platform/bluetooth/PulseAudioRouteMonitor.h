#pragma once

#include <atomic>
#include <memory>

#include "core/concurrency/Executor.h"
#include "platform/audio/PulseAudioConnection.h"
#include "platform/bluetooth/AudioRouteMonitor.h"

namespace nimbrel {

class PulseAudioRouteSession;

// The audio route on the sound server (PulseAudio, or PipeWire speaking its protocol): the default sink
// is the route, and the sinks on the Bluetooth bus are the Bluetooth outputs. Each start attaches to the
// program's one sound-server connection, subscribed to the server's sink and server events; the initial
// route and outputs follow once the connection is ready, then a new default sink is a route change and
// a sink that comes or goes a change of the outputs. A refused subscription is logged and leaves route
// events unavailable while that connection lasts. When the server comes back (after a restart, a crash,
// or for the first time after the start) the monitor reports the route and outputs as initial again, as
// after a start. The handlers run on the main executor.
class PulseAudioRouteMonitor final : public AudioRouteMonitor {
public:
    PulseAudioRouteMonitor(std::shared_ptr<Executor> mainExecutor, std::shared_ptr<PulseAudioConnection> connection);
    ~PulseAudioRouteMonitor() override;
    PulseAudioRouteMonitor(const PulseAudioRouteMonitor&) = delete;
    PulseAudioRouteMonitor& operator=(const PulseAudioRouteMonitor&) = delete;

    void start(RouteHandler onChange, OutputsHandler onBluetoothOutputsChange) override;
    void stop() override;
    bool routeEventsAvailable() const override;

private:
    std::shared_ptr<Executor> mainExecutor_;
    std::shared_ptr<PulseAudioConnection> connection_;
    std::shared_ptr<PulseAudioRouteSession> session_;
    std::shared_ptr<std::atomic<bool>> listening_;
};

}  // namespace nimbrel
