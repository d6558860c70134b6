/*
 * Picks the notification backend and the name it is reported under. A simulated run returns before
 * the session bus is touched; otherwise a D-Bus client and a watch on the server's name share that
 * bus.
 */
#include "platform/notifications/NotificationServerClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/notifications/DBusNotificationClient.h"
#include "platform/simulated/SimulatedNotificationServerClient.h"

namespace nimbrel {

// A simulated run leaves the session bus alone: asking for it starts its thread and a connection.
ClientChoice<NotificationServerClient> ClientChooser<NotificationServerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedNotificationServerClient>(context.system), "simulated"};
    }
    return onDesktop(context.buses.session);
}

ClientChoice<NotificationServerClient> ClientChooser<NotificationServerClient>::onDesktop(
    const std::shared_ptr<DesktopBus>& sessionBus) {
    // The watch serves only the reported name. The client gets no reference to it and sends its
    // calls whether or not a server is present.
    auto server = std::make_shared<DBusNameOwnerWatch>(sessionBus, QLatin1String(DBusNotificationClient::service),
                                                       DBusNameOwnerWatch::Startable::counted);
    return {std::make_shared<DBusNotificationClient>(sessionBus),
            presenceBackendName(std::move(server), "notification server")};
}

}  // namespace nimbrel
