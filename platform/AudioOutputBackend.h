#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/Executor.h"
#include "platform/AudioOutputClient.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The audio output client the program runs on, and the name of its backend for the diagnostics
// report: "PulseAudio" (the sound server, which PipeWire also serves) or "simulated".
struct AudioOutputBackend {
    static constexpr const char* soundServerName = "PulseAudio";
    static constexpr const char* simulatedName = "simulated";

    std::shared_ptr<AudioOutputClient> client;
    std::string name;
};

// The sound server's client when the server accepts a connection within `timeout` (asked once, at
// start), else the simulated system's. A run on the simulated system (`simulatedRun`, "--scenario" or
// "--demo") takes the simulated client without asking. `server` is as for PulseAudioOutputClient.
// The system must outlive the client.
AudioOutputBackend chooseAudioOutputBackend(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor,
                                            bool simulatedRun, std::optional<std::string> server = std::nullopt,
                                            std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

}  // namespace nimbrel
