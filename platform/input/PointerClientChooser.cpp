#include "platform/input/PointerClientChooser.h"

#include <memory>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/input/UnavailablePointerClient.h"
#include "platform/input/X11PointerClient.h"
#include "platform/simulated/SimulatedPointerClient.h"

namespace nimbrel {

ClientChoice<PointerClient> ClientChooser<PointerClient>::choose(ClientSet& clients) {
    // On a display the person's hand drives the island, in a simulated run too: the island there is
    // hovered and clicked with the real pointer.
    if (std::shared_ptr<PointerClient> client = X11PointerClient::create()) {
        return {std::move(client), "X11"};
    }
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        return {std::make_shared<UnavailablePointerClient>(), "unavailable"};
    }
    return {std::make_shared<SimulatedPointerClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
