#include "platform/notifications/NotificationServerClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/DBusServiceQuery.h"
#include "platform/notifications/DBusNotificationClient.h"
#include "platform/simulated/SimulatedNotificationServerClient.h"

namespace nimbrel {

ClientChoice<NotificationServerClient> ClientChooser<NotificationServerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!context.simulatedRun && isDBusServiceOffered(bus, DBusNotificationClient::service)) {
        return {std::make_shared<DBusNotificationClient>(bus), "notification server"};
    }
    return {std::make_shared<SimulatedNotificationServerClient>(context.system), "simulated"};
}

}  // namespace nimbrel
