/*
 * Supplies the simulated system's appearance in each case, without looking at whether the run is
 * simulated, and labels the choice "simulated".
 */
#include "platform/SystemAppearanceClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/simulated/SimulatedSystemAppearance.h"

namespace nimbrel {

ClientChoice<SystemAppearanceClient> ClientChooser<SystemAppearanceClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    return {std::make_shared<SimulatedSystemAppearance>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
