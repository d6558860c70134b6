/*
 * Chooses between the session bus's players and the simulated ones, and returns a factory rather
 * than an engine, so that each script runner can have its own. The chooser passes on the context's
 * system, clock and main executor and leaves the bus address unset.
 */
#include "platform/AppleScriptEngineBackend.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/MprisAppleScriptEngine.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time,
                                                        std::shared_ptr<Executor> timeExecutor, bool simulatedRun,
                                                        std::optional<std::string> busAddress) {
    // The engine made here only tests the connection and is dropped; the factory makes new ones
    // with the same address. The simulated run is checked first, so it makes no test engine.
    if (!simulatedRun && MprisAppleScriptEngine(busAddress).isConnected()) {
        return AppleScriptEngineBackend{
            .makeEngine = [busAddress](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
                return std::make_shared<MprisAppleScriptEngine>(busAddress);
            },
            .name = AppleScriptEngineBackend::sessionBusName,
            .presence = PlayerPresence::engine,
        };
    }
    return AppleScriptEngineBackend{
        .makeEngine = [&system, &time,
                       timeExecutor = std::move(timeExecutor)](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
            return std::make_shared<SimulatedAppleScriptEngine>(system, time, timeExecutor);
        },
        .name = AppleScriptEngineBackend::simulatedName,
    };
}

ClientChoice<AppleScriptEngineBackend> ClientChooser<AppleScriptEngineBackend>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    auto backend = std::make_shared<AppleScriptEngineBackend>(chooseAppleScriptEngineBackend(
        context.system, *context.timeSource, context.mainExecutor, context.simulatedRun));
    // Copied before the move below: the braces are evaluated left to right, so backend would
    // already be null when its name was read.
    std::string name = backend->name;
    return {std::move(backend), std::move(name)};
}

}  // namespace nimbrel
