#include "platform/focus/FocusStoreClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedFocusStore.h"

namespace nimbrel {

ClientChoice<FocusStoreClient> ClientChooser<FocusStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        return {nullptr, "unavailable"};
    }
    return {std::make_shared<SimulatedFocusStore>(context.system, context.mainExecutor, context.files,
                                                  context.stateDirectory / "SimulatedHome", context.fileWriter),
            "simulated"};
}

}  // namespace nimbrel
