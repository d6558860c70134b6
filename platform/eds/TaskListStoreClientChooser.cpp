#include "platform/eds/TaskListStoreClientChooser.h"

#include <memory>

#include "platform/ClientSet.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsTaskListStoreClient.h"

namespace nimbrel {

ClientChoice<TaskListStoreClient> ClientChooser<TaskListStoreClient>::choose(ClientSet& clients) {
    if (const auto store = std::dynamic_pointer_cast<EdsCalendarStoreClient>(clients.obtain<CalendarStoreClient>())) {
        return {std::make_shared<EdsTaskListStoreClient>(store->connection()), "Evolution Data Server"};
    }
    return {nullptr, "simulated"};
}

}  // namespace nimbrel
