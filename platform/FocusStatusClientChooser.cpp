/*
 * Picks where focus status comes from. A simulated run does not ask the session bus; any other run
 * uses the D-Bus client if it is offered there, and otherwise falls through to the simulated one.
 */
#include "platform/FocusStatusClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/DBusFocusStatusClient.h"
#include "platform/simulated/SimulatedFocusStatus.h"

namespace nimbrel {

ClientChoice<FocusStatusClient> ClientChooser<FocusStatusClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (DBusFocusStatusClient::isOffered(bus)) {
            return {std::make_shared<DBusFocusStatusClient>(bus), "notification server"};
        }
    }
    return {std::make_shared<SimulatedFocusStatus>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
