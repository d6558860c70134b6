/*
 * Picks the source of wakes for a run, simulated or the login manager on the system bus, and pairs
 * it with its backend name.
 */
#include "platform/power/SleepWakeClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/power/LogindSleepWakeClient.h"
#include "platform/simulated/SimulatedSleepWakeClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<SleepWakeClient> ClientChooser<SleepWakeClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedSleepWakeClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(context.buses.system);
}

ClientChoice<SleepWakeClient> ClientChooser<SleepWakeClient>::onDesktop(const std::shared_ptr<DesktopBus>& systemBus) {
    // The client subscribes to its signal by service name and keeps no watch of the name's owner,
    // so the backend name needs this separate one. Moving it below takes nothing from the client,
    // which gets only the bus.
    auto loginManager = std::make_shared<DBusNameOwnerWatch>(systemBus, QLatin1String(LogindSleepWakeClient::service),
                                                             DBusNameOwnerWatch::Startable::counted);
    return {std::make_shared<LogindSleepWakeClient>(systemBus), presenceBackendName(std::move(loginManager), "logind")};
}

}  // namespace nimbrel
