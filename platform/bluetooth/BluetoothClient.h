#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bluetooth/BluetoothDevice.h"
#include "core/concurrency/Subscription.h"
#include "core/events/BluetoothBatteryLevels.h"

namespace nimbrel {

// The computer's Bluetooth as the Bluetooth audio source reads it: the host controller, the devices with
// their connection state, their battery, and the program's access to the service. Main thread only: its
// observers are called there.
class BluetoothClient {
public:
    enum class ConnectionChange { connect, disconnect, nameResolved, batteryChanged };

    struct ConnectionObserver {
        // A device connected.
        std::function<void(const BluetoothDevice&)> onConnect;
        // A device disconnected.
        std::function<void(const BluetoothDevice&)> onDisconnect;
        // A device that had no name reported one.
        std::function<void(const BluetoothDevice&)> onNameResolved;
        // The battery level of a device appeared, changed or went.
        std::function<void(const BluetoothDevice&)> onBatteryChanged;

        // Calls the callback of the change.
        void tell(ConnectionChange change, const BluetoothDevice& device) const {
            switch (change) {
            case ConnectionChange::connect:
                onConnect(device);
                return;
            case ConnectionChange::disconnect:
                onDisconnect(device);
                return;
            case ConnectionChange::nameResolved:
                onNameResolved(device);
                return;
            case ConnectionChange::batteryChanged:
                onBatteryChanged(device);
                return;
            }
        }
    };

    virtual ~BluetoothClient() = default;

    // True when a host controller is present and powered.
    virtual bool hostControllerAvailable() const = 0;
    // True while the computer's Bluetooth service runs: without it there is nothing to be allowed or denied.
    virtual bool serviceRuns() const = 0;
    // The raw access value (BluetoothAccessRaw), mapped by authorizationState().
    virtual std::int64_t authorizationRaw() const = 0;
    // The devices the computer knows (paired or connected), in a stable order.
    virtual std::vector<BluetoothDevice> pairedDevices() const = 0;
    // The device object of this session token as it is now; nothing once it is gone.
    virtual std::optional<BluetoothDevice> device(std::uint64_t sessionToken) const = 0;
    // The battery levels the service reports for the device of this normalized address; nothing when it
    // reports none.
    virtual std::optional<BluetoothBatteryLevels> battery(const std::string& normalizedAddress) const = 0;

    // Follows connections, names and battery levels until the subscription ends; nothing when the client
    // cannot listen.
    [[nodiscard]] virtual std::optional<Subscription> observeConnections(ConnectionObserver observer) = 0;
    // Calls `observer` when the access value or the host controller changes (an adapter appearing,
    // vanishing, powering up or down).
    [[nodiscard]] virtual Subscription observeState(std::function<void()> observer) = 0;

protected:
    BluetoothClient() = default;
    BluetoothClient(const BluetoothClient&) = default;
    BluetoothClient& operator=(const BluetoothClient&) = default;
};

}  // namespace nimbrel
