#include "platform/eds/CalendarStoreClientChooser.h"

#include <memory>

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
    return followedServiceChoice<CalendarStoreClient>(
        std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor)),
        "Evolution Data Server", &EdsCalendarStoreClient::isAvailable);
}

}  // namespace nimbrel
