#include "platform/AppleScriptEngineBackend.h"

#include "platform/MprisAppleScriptEngine.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time, bool simulatedRun,
                                                        std::optional<std::string> busAddress) {
    if (!simulatedRun && MprisAppleScriptEngine(busAddress).isConnected()) {
        return AppleScriptEngineBackend{
            .makeEngine = [busAddress](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
                return std::make_shared<MprisAppleScriptEngine>(busAddress);
            },
            .name = AppleScriptEngineBackend::sessionBusName,
        };
    }
    return AppleScriptEngineBackend{
        .makeEngine = [&system, &time](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
            return std::make_shared<SimulatedAppleScriptEngine>(system, time);
        },
        .name = AppleScriptEngineBackend::simulatedName,
    };
}

}  // namespace nimbrel
