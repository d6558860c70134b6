/*
 * Picks where to-dos are read from and wraps the choice for the client set. A simulated run goes
 * straight to the simulated engine; otherwise the store's client is made if the bus is connected
 * and offers the registry, with the simulated engine as the fallback. The choice is made once per
 * call, so a registry that appears later does not change a backend already chosen.
 */
#include "platform/eds/TaskListBackend.h"

#include <utility>

#include <QDBusConnectionInterface>

#include "platform/ClientSet.h"
#include "platform/DBusServiceQuery.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

namespace {

// The registry runs, or the bus starts it on the first call.
bool taskListRegistryOffered(const QDBusConnection& bus) {
    // A running registry settles the question without asking for the activatable names.
    if (isDBusServiceRegistered(bus, EDSTaskListClient::registryService)) {
        return true;
    }
    const QDBusConnectionInterface* interface = bus.interface();
    if (!interface) {
        return false;
    }
    const QDBusReply<QStringList> activatable = interface->activatableServiceNames();
    // A failed reply counts as the registry not being offered.
    return activatable.isValid() &&
           activatable.value().contains(QString::fromLatin1(EDSTaskListClient::registryService));
}

}  // namespace

TaskListBackend chooseTaskListBackend(SimulatedSystem& system, TimeSource& time, std::shared_ptr<Executor> mainExecutor,
                                      bool simulatedRun, std::optional<QDBusConnection> bus) {
    if (!simulatedRun) {
        // A bus passed in takes the place of the session bus for this check; the store's client is
        // not given it.
        const QDBusConnection connection = bus ? *bus : QDBusConnection::sessionBus();
        if (connection.isConnected() && taskListRegistryOffered(connection)) {
            return {EDSTaskListClient::create(*mainExecutor), TaskListBackend::storeName};
        }
    }
    return {std::make_shared<SimulatedAppleScriptEngine>(system, time, std::move(mainExecutor)),
            TaskListBackend::simulatedName};
}

ClientChoice<TaskListBackend> ClientChooser<TaskListBackend>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    auto backend = std::make_shared<TaskListBackend>(
        chooseTaskListBackend(context.system, *context.timeSource, context.mainExecutor, context.simulatedRun));
    // Copied before the return, because the backend pointer is moved from first there and would be
    // null when the name is read.
    std::string name = backend->name;
    return {std::move(backend), std::move(name)};
}

}  // namespace nimbrel
