#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/concurrency/Executor.h"
#include "core/events/MediaProviderID.h"
#include "core/time/TimeSource.h"
#include "platform/ClientChooser.h"
#include "platform/mpris/MprisBus.h"
#include "platform/simulated/ScriptEngine.h"

namespace nimbrel {

class SimulatedSystem;

// Makes the engine of one scripted player's runner; each runner gets its own, since an engine is used
// from one runner's executor at a time.
using ScriptEngineFactory = std::function<std::shared_ptr<ScriptEngine>(MediaProviderID player)>;

// The players the media source asks, and the name of their backend for the diagnostics report: the MPRIS
// players of the session bus ("MPRIS", "unavailable" without a session bus, where no player is found), or
// the players of the simulated system, reached through their scripts ("simulated").
struct MediaPlayerBackend {
    static constexpr const char* sessionBusName = "MPRIS";
    static constexpr const char* unavailableName = "unavailable";
    static constexpr const char* simulatedName = "simulated";

    std::variant<std::shared_ptr<MprisBus>, ScriptEngineFactory> players;
    std::string name;
};

// The one place the players are chosen: on the desktop the MPRIS players of `bus` (the session bus), none
// of which is found while it is not there or still waiting; on the simulated system (`simulatedRun`, "--scenario"
// or "--demo") the simulated system's, whose engine answers the program's player scripts. A hanging
// simulated player waits out its time-out on `time`, whose sleeps it starts and cancels on `timeExecutor`
// (the main executor). The system and the time source must outlive every engine made. Main thread only.
MediaPlayerBackend chooseMediaPlayerBackend(SimulatedSystem& system, TimeSource& time,
                                            std::shared_ptr<Executor> timeExecutor, bool simulatedRun,
                                            std::shared_ptr<DesktopBus> bus);

// The media source's players: chooseMediaPlayerBackend on the program's continuous clock.
template <>
struct ClientChooser<MediaPlayerBackend> {
    static constexpr std::string_view facility = "media players";
    static ClientChoice<MediaPlayerBackend> choose(ClientSet& clients);
};

}  // namespace nimbrel
