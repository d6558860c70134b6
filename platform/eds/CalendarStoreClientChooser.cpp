#include "platform/eds/CalendarStoreClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/DBusServiceQuery.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"

namespace nimbrel {

ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun &&
        isDBusServiceOffered(QDBusConnection::sessionBus(), EdsCalendarSession::registryBusName)) {
        return {std::make_shared<EdsCalendarStoreClient>(
                    std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor)),
                "Evolution Data Server"};
    }
    return {std::make_shared<SimulatedCalendarStoreClient>(context.system, context.mainExecutor, *context.timeSource),
            "simulated"};
}

}  // namespace nimbrel
