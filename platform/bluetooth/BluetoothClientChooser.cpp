/*
 * Builds the Bluetooth client together with its backend name, either simulated or over the system
 * bus. The desktop branch takes its bus as an argument, so it also serves a caller with a bus
 * other than the context's.
 */
#include "platform/bluetooth/BluetoothClientChooser.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ClientSet.h"
#include "platform/bluetooth/BluezBluetoothClient.h"
#include "platform/simulated/SimulatedBluetoothClient.h"

namespace nimbrel {

// A simulated run leaves the system bus alone.
ClientChoice<BluetoothClient> ClientChooser<BluetoothClient>::choose(ClientSet& clients) {
    const ClientContext& context = clients.context();
    if (context.simulatedRun) {
        return {std::make_shared<SimulatedBluetoothClient>(context.system, context.mainExecutor), "simulated"};
    }
    return onDesktop(context.buses.system);
}

ClientChoice<BluetoothClient> ClientChooser<BluetoothClient>::onDesktop(const std::shared_ptr<DesktopBus>& systemBus) {
    auto client = std::make_shared<BluezBluetoothClient>(systemBus);
    // Made before the client is moved into the result, since it needs the client's service.
    auto name = presenceBackendName(client->service(), "BlueZ");
    return {std::move(client), std::move(name)};
}

}  // namespace nimbrel
