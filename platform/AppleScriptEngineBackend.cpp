#include "platform/AppleScriptEngineBackend.h"

#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time) {
    return AppleScriptEngineBackend{
        .makeEngine = [&system, &time](MediaProviderID) -> std::shared_ptr<AppleScriptEngine> {
            return std::make_shared<SimulatedAppleScriptEngine>(system, time);
        },
        .name = AppleScriptEngineBackend::simulatedName,
    };
}

}  // namespace nimbrel
