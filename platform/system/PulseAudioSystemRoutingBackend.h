#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "core/system/SystemControlBackends.h"
#include "platform/system/PulseAudioRoutingConnection.h"

namespace nimbrel {

// The audio outputs as the sound server's sinks: the description names an output, the bus, interface
// and port tell its transport, the default sink is the selected one. Selecting writes the default sink
// and checks it by reading it back. It uses the program's one sound-server connection and follows it
// while started: a server that is lost, or absent at the start, is reported when it comes back, so that
// an open control shows it again; a start (the page's Retry among them) tries a connection that waits
// for its next try at once. Start, reads and writes are serialised by a lock of their own, taken
// before the connection's, and give the server `answerDeadline` for each connection call; `stop` takes
// only the connection's, which a call waiting on the server does not hold, and makes that call fail.
class PulseAudioSystemRoutingBackend final : public SystemAudioRoutingBackend {
public:
    static constexpr std::chrono::milliseconds defaultAnswerDeadline{5000};

    // `fallbackName`: the name of an output whose description is blank.
    PulseAudioSystemRoutingBackend(std::shared_ptr<PulseAudioConnection> connection, std::string fallbackName,
                                   std::chrono::milliseconds answerDeadline = defaultAnswerDeadline);

    SystemControlResult<SystemAudioRoutingSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemAudioRoutingSnapshot> snapshot() override;
    SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string& id) override;

private:
    SystemControlResult<SystemAudioRoutingSnapshot> readLocked(SystemControlFailure whenUnread);

    std::mutex operationLock_;
    PulseAudioRoutingConnection connection_;
    std::string fallbackName_;
    std::atomic<bool> isActive_ = false;
};

}  // namespace nimbrel
