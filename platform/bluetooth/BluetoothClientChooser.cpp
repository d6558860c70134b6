#include "platform/bluetooth/BluetoothClientChooser.h"

#include <memory>

#include <QDBusConnection>

#include "platform/ClientSet.h"
#include "platform/bluetooth/BluezBluetoothClient.h"
#include "platform/simulated/SimulatedBluetoothClient.h"

namespace nimbrel {

ClientChoice<BluetoothClient> ClientChooser<BluetoothClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (!context.simulatedRun) {
        const QDBusConnection bus = QDBusConnection::systemBus();
        if (BluezBluetoothClient::isAvailable(bus)) {
            return {std::make_shared<BluezBluetoothClient>(bus), "BlueZ"};
        }
    }
    return {std::make_shared<SimulatedBluetoothClient>(context.system, context.mainExecutor), "simulated"};
}

}  // namespace nimbrel
