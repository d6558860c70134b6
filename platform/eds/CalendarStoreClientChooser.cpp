#include "platform/eds/CalendarStoreClientChooser.h"

#include <memory>

#include <QDBusConnection>
#include <QString>

#include "platform/AppLogger.h"
#include "platform/ClientSet.h"
#include "platform/DBusServiceQuery.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"

namespace nimbrel {

namespace {

ClientChoice<CalendarStoreClient> simulatedCalendarStore(const ClientContext& context) {
    return {std::make_shared<SimulatedCalendarStoreClient>(context.system, context.mainExecutor, *context.timeSource),
            "simulated"};
}

}  // namespace

ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun &&
        isDBusServiceOffered(QDBusConnection::sessionBus(), EdsCalendarSession::registryBusName)) {
        return chooseOffered(clients, EdsLibraries::installed());
    }
    return simulatedCalendarStore(context);
}

ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::chooseOffered(ClientSet& clients,
                                                                                    const EdsLibraries& libraries) {
    const ClientContext& context = clients.context();
    if (!libraries.functions()) {
        AppLogger::sources().error(
            QStringLiteral("calendar store libraries could not be opened, the simulated store stands in: %1")
                .arg(QString::fromStdString(libraries.failure())));
        return simulatedCalendarStore(context);
    }
    return {
        std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(context.mainExecutor)),
        "Evolution Data Server"};
}

}  // namespace nimbrel
