/*
 * Gives the task lists an Evolution Data Server client that shares the calendar client's
 * connection where it can, or no client at all in a simulated run.
 */
#include "platform/eds/TaskListStoreClientChooser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsTaskListStoreClient.h"

namespace nimbrel {

ClientChoice<TaskListStoreClient> ClientChooser<TaskListStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) return {nullptr, "simulated"};
    // The cast gives null when the calendar client is of another type, and the tasks then get a
    // connection of their own on the main executor and the session bus.
    const auto calendars = std::dynamic_pointer_cast<EdsCalendarStoreClient>(clients.obtain<CalendarStoreClient>());
    auto tasks = std::make_shared<EdsTaskListStoreClient>(
        calendars ? calendars->connection()
                  : std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor, context.buses.session));
    // A function rather than a text, so availability is asked at each call; its copy of the
    // pointer must be taken before `tasks` is moved out below.
    std::function<std::string()> name = [tasks] {
        return tasks->isAvailable() ? std::string("Evolution Data Server") : std::string("unavailable");
    };
    return {std::move(tasks), std::move(name)};
}

}  // namespace nimbrel
