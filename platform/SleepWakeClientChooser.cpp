/*
 * Picks the source of wake signals, logind or the simulated system, and returns it with a label
 * naming the choice.
 */
#include "platform/SleepWakeClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/LogindSleepWakeClient.h"
#include "platform/simulated/SimulatedSleepWakeClient.h"

namespace nimbrel {

ClientChoice<SleepWakeClient> ClientChooser<SleepWakeClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    // Tested before the bus is asked for, so a simulated run does not connect to the system bus
    // here.
    if (!context.simulatedRun) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (LogindSleepWakeClient::isAvailable(bus)) {
            return {std::make_shared<LogindSleepWakeClient>(bus), "logind"};
        }
    }
    return {std::make_shared<SimulatedSleepWakeClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
