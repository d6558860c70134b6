/*
 * Picks the calendar store client for a run: the simulated one, fed from the context's simulated
 * system and time source, or one that talks to the store over the session bus.
 */
#include "platform/eds/CalendarStoreClientChooser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"

namespace nimbrel {

ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {
            std::make_shared<SimulatedCalendarStoreClient>(context.system, context.mainExecutor, *context.timeSource),
            "simulated"};
    }
    auto store = std::make_shared<EdsCalendarStoreClient>(
        std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor, context.buses.session));
    // The name is worked out at each call, since availability can change later; the copied pointer
    // keeps the client alive.
    std::function<std::string()> name = [store] {
        return store->isAvailable() ? std::string("Evolution Data Server") : std::string("unavailable");
    };
    return {std::move(store), std::move(name)};
}

}  // namespace nimbrel
