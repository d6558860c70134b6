#include "platform/AppleScriptEngineBackend.h"

#include "platform/MprisAppleScriptEngine.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

AppleScriptEngineBackend chooseAppleScriptEngineBackend(SimulatedSystem& system, TimeSource& time, bool simulatedRun,
                                                        std::optional<std::string> busAddress) {
    if (!simulatedRun) {
        auto engine = std::make_shared<MprisAppleScriptEngine>(std::move(busAddress));
        if (engine->isConnected()) {
            return {std::move(engine), AppleScriptEngineBackend::sessionBusName};
        }
    }
    return {std::make_shared<SimulatedAppleScriptEngine>(system, time), AppleScriptEngineBackend::simulatedName};
}

}  // namespace nimbrel
