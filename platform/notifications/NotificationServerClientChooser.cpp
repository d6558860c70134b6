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
    // A simulated run leaves the session bus alone: asking for it starts its thread and a connection.
    if (!context.simulatedRun) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (isDBusServiceOffered(bus, DBusNotificationClient::service)) {
            return {std::make_shared<DBusNotificationClient>(bus), "notification server"};
        }
    }
    return {std::make_shared<SimulatedNotificationServerClient>(context.system), "simulated"};
}

}  // namespace nimbrel
