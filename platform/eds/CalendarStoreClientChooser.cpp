#include "platform/eds/CalendarStoreClientChooser.h"

#include <memory>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "platform/ClientSet.h"
#include "platform/DBusServiceQuery.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"

namespace nimbrel {

namespace {

// Whether the session bus runs the source registry or can start it.
bool sessionOffersCalendarRegistry() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (isDBusServiceRegistered(bus, EdsCalendarStoreClient::registryBusName)) return true;
    const QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) return false;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() &&
           activatable.value().contains(QString::fromLatin1(EdsCalendarStoreClient::registryBusName));
}

}  // namespace

ClientChoice<CalendarStoreClient> ClientChooser<CalendarStoreClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun && sessionOffersCalendarRegistry()) {
        return {std::make_shared<EdsCalendarStoreClient>(context.mainExecutor), "Evolution Data Server"};
    }
    return {std::make_shared<SimulatedCalendarStoreClient>(context.system, context.mainExecutor, *context.timeSource),
            "simulated"};
}

}  // namespace nimbrel
