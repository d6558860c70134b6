#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/concurrency/Executor.h"
#include "core/events/MediaProviderID.h"
#include "core/time/TimeSource.h"
#include "platform/AppleScriptEngine.h"
#include "platform/ClientChooser.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// Makes the engine of one player's script runner; each runner gets its own, since an engine is used
// from one runner's executor at a time.
using AppleScriptEngineFactory = std::function<std::shared_ptr<AppleScriptEngine>(MediaProviderID player)>;

// Where the players' providers learn whether a player runs: from the workspace's applications, asked
// before any script is sent (the simulated system's players), or from the engine itself, whose guard
// every script passes first (the players of the session bus, which the workspace does not know).
enum class PlayerPresence { workspace, engine };

// The script engine the players are reached through, and the name of its backend for the diagnostics
// report: "MPRIS" (the players of the session bus) or "simulated".
struct AppleScriptEngineBackend {
    static constexpr const char* sessionBusName = "MPRIS";
    static constexpr const char* simulatedName = "simulated";

    AppleScriptEngineFactory makeEngine;
    std::string name;
    PlayerPresence presence = PlayerPresence::workspace;
};

// The one place the players' engine is chosen: the real players' engine when the session bus (or
// `busAddress`) accepts a connection, else the simulated system's engine, whose players answer the
// program's scripts. A run on the simulated system (`simulatedRun`, "--scenario" or "--demo") takes the
// simulated engine without asking. A hanging simulated player waits out its time-out on `time`, whose
// sleeps it starts and cancels on `timeExecutor` (the main executor). The system and the time source
// must outlive every engine made.
AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time,
                                                        std::shared_ptr<Executor> timeExecutor, bool simulatedRun,
                                                        std::optional<std::string> busAddress = std::nullopt);

// The media source's players' engine: chooseAppleScriptEngineBackend on the program's continuous clock.
template <>
struct ClientChooser<AppleScriptEngineBackend> {
    static constexpr std::string_view facility = "media players";
    static ClientChoice<AppleScriptEngineBackend> choose(ClientSet& clients);
};

}  // namespace nimbrel
