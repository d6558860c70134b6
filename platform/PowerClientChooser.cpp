#include "platform/PowerClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/DBusPowerClient.h"
#include "platform/simulated/SimulatedPowerClient.h"

namespace nimbrel {

ClientChoice<PowerClient> ClientChooser<PowerClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (DBusPowerClient::isAvailable(bus)) {
            return {std::make_shared<DBusPowerClient>(bus), "UPower"};
        }
    }
    return {std::make_shared<SimulatedPowerClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
