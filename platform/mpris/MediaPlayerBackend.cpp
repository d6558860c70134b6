/*
 * Decides where media players come from and wraps the answer in a variant: a bus object to ask
 * directly, or a factory that makes a script engine on request. The ClientChooser feeds it the
 * program's context and passes the backend's name on.
 */
#include "platform/mpris/MediaPlayerBackend.h"

#include <utility>

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedScriptEngine.h"

namespace nimbrel {

MediaPlayerBackend chooseMediaPlayerBackend(SimulatedSystem& system, TimeSource& time,
                                            std::shared_ptr<Executor> timeExecutor, bool simulatedRun,
                                            std::shared_ptr<DesktopBus> bus) {
    if (!simulatedRun) {
        // A bus still waiting is taken as the one it will be.
        const char* const name = bus->state() == DesktopBus::State::absent ? MediaPlayerBackend::unavailableName
                                                                           : MediaPlayerBackend::sessionBusName;
        // The name is worked out above because this move empties `bus`.
        return {std::make_shared<MprisBus>(std::move(bus)), name};
    }
    ScriptEngineFactory engines =
        [&system, &time, timeExecutor = std::move(timeExecutor)](MediaProviderID) -> std::shared_ptr<ScriptEngine> {
        // Every engine works on the same system, whichever player it is made for.
        return std::make_shared<SimulatedScriptEngine>(system, time, timeExecutor);
    };
    return {std::move(engines), MediaPlayerBackend::simulatedName};
}

ClientChoice<MediaPlayerBackend> ClientChooser<MediaPlayerBackend>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    auto backend = std::make_shared<MediaPlayerBackend>(chooseMediaPlayerBackend(
        context.system, *context.timeSource, context.mainExecutor, context.simulatedRun, context.buses.session));
    // Copied before the move below, which leaves `backend` empty.
    std::string name = backend->name;
    return {std::move(backend), std::move(name)};
}

}  // namespace nimbrel
