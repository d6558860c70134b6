/*
 * Builds the appearance client for the kind of run and pairs it with the name that reports its
 * backend.
 */
#include "platform/appearance/SystemAppearanceClientChooser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/appearance/DesktopSystemAppearance.h"
#include "platform/simulated/SimulatedSystemAppearance.h"

namespace nimbrel {

ClientChoice<SystemAppearanceClient> ClientChooser<SystemAppearanceClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        auto desktop = std::make_shared<DesktopSystemAppearance>(context.buses.session);
        // The name is asked for at each call, as the source can change later. The lambda takes its
        // own reference before the move below empties `desktop`.
        std::function<std::string()> name = [desktop] { return desktop->backendName(); };
        return {std::move(desktop), std::move(name)};
    }
    return {std::make_shared<SimulatedSystemAppearance>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
