/*
 * Picks the pointer source: X11 when its client can be created, otherwise the simulated one.
 */
#include "platform/PointerClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/X11PointerClient.h"
#include "platform/simulated/SimulatedPointerClient.h"

namespace nimbrel {

ClientChoice<PointerClient> ClientChooser<PointerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        // A null client is no error here: control falls through to the simulated pointer, as it
        // does for a simulated run.
        if (std::shared_ptr<PointerClient> client = X11PointerClient::create()) {
            return {std::move(client), "X11"};
        }
    }
    return {std::make_shared<SimulatedPointerClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
