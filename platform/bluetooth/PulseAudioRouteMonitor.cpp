/*
 * Gives each start a new session on the shared sound-server connection, with a flag of its own
 * that the session raises once it is subscribed and that routeEventsAvailable reads.
 */
#include "platform/bluetooth/PulseAudioRouteMonitor.h"

#include <utility>

#include "platform/bluetooth/PulseAudioRouteSession.h"

namespace nimbrel {

PulseAudioRouteMonitor::PulseAudioRouteMonitor(std::shared_ptr<Executor> mainExecutor,
                                               std::shared_ptr<PulseAudioConnection> connection)
    : mainExecutor_(std::move(mainExecutor)),
      connection_(std::move(connection)),
      listening_(std::make_shared<std::atomic<bool>>(false)) {}

PulseAudioRouteMonitor::~PulseAudioRouteMonitor() = default;

void PulseAudioRouteMonitor::start(RouteHandler onChange, OutputsHandler onBluetoothOutputsChange) {
    stop();
    listening_ = std::make_shared<std::atomic<bool>>(false);
    session_ = std::make_shared<PulseAudioRouteSession>(mainExecutor_, connection_, std::move(onChange),
                                                        std::move(onBluetoothOutputsChange), listening_);
    session_->begin();
}

void PulseAudioRouteMonitor::stop() {
    // The session goes first, since it could still raise the flag; cleared afterwards, the flag
    // stays false until a new start subscribes.
    session_.reset();
    listening_->store(false);
}

bool PulseAudioRouteMonitor::routeEventsAvailable() const {
    return listening_->load();
}

}  // namespace nimbrel
