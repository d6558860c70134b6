#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/time/TimeSource.h"
#include "platform/AppleScriptEngine.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The script engine the players are reached through, and the name of its backend for the diagnostics
// report: "MPRIS" (the players of the session bus) or "simulated".
struct AppleScriptEngineBackend {
    static constexpr const char* sessionBusName = "MPRIS";
    static constexpr const char* simulatedName = "simulated";

    std::shared_ptr<AppleScriptEngine> engine;
    std::string name;
};

// The real players' engine when the session bus (or `busAddress`) accepts a connection, else the
// simulated system's engine. A run on the simulated system (`simulatedRun`, "--scenario" or "--demo")
// takes the simulated engine without asking. The system and the time source must outlive the engine.
AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time, bool simulatedRun,
                                                        std::optional<std::string> busAddress = std::nullopt);

}  // namespace nimbrel
