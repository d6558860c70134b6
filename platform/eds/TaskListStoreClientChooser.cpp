#include "platform/eds/TaskListStoreClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsTaskListStoreClient.h"

namespace nimbrel {

ClientChoice<TaskListStoreClient> ClientChooser<TaskListStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) return {nullptr, "simulated"};
    const auto calendars = std::dynamic_pointer_cast<EdsCalendarStoreClient>(clients.obtain<CalendarStoreClient>());
    return followedServiceChoice<TaskListStoreClient>(
        std::make_shared<EdsTaskListStoreClient>(
            calendars ? calendars->connection() : std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor)),
        "Evolution Data Server", &EdsTaskListStoreClient::isAvailable);
}

}  // namespace nimbrel
