#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "core/system/SystemControlBackends.h"
#include "platform/system/PulseAudioRoutingConnection.h"

namespace nimbrel {

// The audio outputs as the sound server's sinks: the description names an output, the bus, interface
// and port tell its transport, the default sink is the selected one. Selecting writes the default sink
// and checks it by reading it back. Its calls are serialised by a lock of its own, taken before the
// connection's.
class PulseAudioSystemRoutingBackend final : public SystemAudioRoutingBackend {
public:
    // `fallbackName`: the name of an output whose description is blank.
    PulseAudioSystemRoutingBackend(std::optional<std::string> server, std::string fallbackName);

    SystemControlResult<SystemAudioRoutingSnapshot> start(SystemControlEventHandler onEvent) override;
    void stop() override;
    SystemControlResult<SystemAudioRoutingSnapshot> snapshot() override;
    SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string& id) override;

private:
    SystemControlResult<SystemAudioRoutingSnapshot> readLocked(SystemControlFailure whenUnread);

    std::mutex lifecycleLock_;
    PulseAudioRoutingConnection connection_;
    std::string fallbackName_;
    bool isActive_ = false;
};

}  // namespace nimbrel
