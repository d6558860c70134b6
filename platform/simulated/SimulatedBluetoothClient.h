#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "core/concurrency/Executor.h"
#include "core/concurrency/ObserverList.h"
#include "platform/bluetooth/BluetoothClient.h"
#include "platform/simulated/SimulatedStateObserver.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {

// The Bluetooth of the simulated system. Each device of its list is one device object, with a session
// token drawn when it first appears; one that leaves the list and comes back is a new object. A change of
// the Bluetooth section reaches the observers on the main executor: connections and disconnections, names
// that appear, battery levels that change, and changes of the host or of the access. The system must outlive this
// object; create and destroy it on the main thread.
class SimulatedBluetoothClient final : public BluetoothClient {
public:
    SimulatedBluetoothClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor);

    bool hostControllerAvailable() const override;
    // The simulated system's Bluetooth always runs.
    bool serviceRuns() const override { return true; }
    std::int64_t authorizationRaw() const override;
    std::vector<BluetoothDevice> pairedDevices() const override;
    std::optional<BluetoothDevice> device(std::uint64_t sessionToken) const override;
    std::optional<BluetoothBatteryLevels> battery(const std::string& normalizedAddress) const override;
    [[nodiscard]] std::optional<Subscription> observeConnections(ConnectionObserver observer) override;
    [[nodiscard]] Subscription observeState(std::function<void()> observer) override;

private:
    void follow(const SimulatedBluetoothState& state);
    BluetoothDevice deviceOf(const SimulatedBluetoothDevice& simulated) const;

    SimulatedSystem& system_;
    SimulatedBluetoothState told_;
    // Session tokens by address, of the devices on the list.
    std::map<std::string, std::uint64_t> tokens_;
    std::uint64_t nextToken_ = 0;
    ObserverList<void(ConnectionChange, const BluetoothDevice&)> connections_;
    ObserverList<void()> states_;
    // Last, so that it stops before the observers it calls go.
    SimulatedStateObserver<SimulatedBluetoothState> bluetooth_;
};

}  // namespace nimbrel
