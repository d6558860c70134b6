#pragma once

#include <functional>
#include <string>

#include "core/system/SystemAudioOutput.h"
#include "core/system/SystemControlResult.h"
#include "core/system/SystemControlState.h"
#include "core/system/SystemWiFiPower.h"

namespace nimbrel {

// Called on any thread.
using SystemControlEventHandler = std::function<void(SystemControlBackendEvent)>;

// The sound server's outputs. `start`, the reads and the writes are called off the main thread, one at a
// time, and may block, each for a bounded time: every wait on the system has a deadline. `stop` is
// called on the main thread at any moment, also while one of the others is under way, and returns at
// once without waiting for it; a wait under way ends as soon as it can. No event follows, unless a start
// that was under way arms the monitoring again: the owner calls `stop` once more after it.
class SystemAudioRoutingBackend {
public:
    virtual ~SystemAudioRoutingBackend() = default;
    // Begins monitoring (again, after an earlier start) and returns the first reading.
    virtual SystemControlResult<SystemAudioRoutingSnapshot> start(SystemControlEventHandler onEvent) = 0;
    virtual void stop() = 0;
    virtual SystemControlResult<SystemAudioRoutingSnapshot> snapshot() = 0;
    // Makes the output the default one and returns the reading taken afterwards.
    virtual SystemControlResult<SystemAudioRoutingSnapshot> selectOutput(const std::string& id) = 0;
};

// The Wi-Fi interface's power, with the same threading as the audio backend.
class SystemWiFiPowerBackend {
public:
    virtual ~SystemWiFiPowerBackend() = default;
    virtual SystemControlResult<SystemWiFiPowerSnapshot> start(SystemControlEventHandler onEvent) = 0;
    virtual void stop() = 0;
    virtual SystemControlResult<SystemWiFiPowerSnapshot> snapshot() = 0;
    // true: power on. Returns the reading taken afterwards.
    virtual SystemControlResult<SystemWiFiPowerSnapshot> setPower(bool on) = 0;
};

}  // namespace nimbrel
