/*
 * Answers Bluetooth queries from the simulated system and turns changes of its Bluetooth section
 * into connection and state events. The device list, names and battery levels come from told_, the
 * section as last followed, while the host and access queries read the system as it is now. follow
 * replaces told_ and brings tokens_ in line with it before it notifies, so an observer that calls
 * back from a notification finds the new list with its tokens.
 */
#include "platform/simulated/SimulatedBluetoothClient.h"

#include <algorithm>
#include <utility>

#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/bluetooth/BluetoothDeviceText.h"

namespace nimbrel {

namespace {

const SimulatedBluetoothDevice* findDevice(const SimulatedBluetoothState& state, const std::string& address) {
    const auto found = std::ranges::find(state.devices, address, &SimulatedBluetoothDevice::address);
    return found == state.devices.end() ? nullptr : &*found;
}

}  // namespace

SimulatedBluetoothClient::SimulatedBluetoothClient(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      told_(system.state().bluetooth),
      bluetooth_(
          system, std::move(mainExecutor), SimulatedSection::bluetooth,
          [](const SimulatedSystemState& state) { return state.bluetooth; },
          [this](const SimulatedBluetoothState& state) { follow(state); }) {
    // Entries with the same address share one token: emplace keeps the first, and the number drawn
    // for the later one is dropped.
    for (const SimulatedBluetoothDevice& device : told_.devices) {
        tokens_.emplace(device.address, ++nextToken_);
    }
}

bool SimulatedBluetoothClient::hostControllerAvailable() const {
    return system_.state().bluetooth.hostAvailable;
}

std::int64_t SimulatedBluetoothClient::authorizationRaw() const {
    return system_.state().bluetooth.accessGranted ? BluetoothAccessRaw::allowedAlways : BluetoothAccessRaw::denied;
}

BluetoothDevice SimulatedBluetoothClient::deviceOf(const SimulatedBluetoothDevice& simulated) const {
    const auto token = tokens_.find(simulated.address);
    // 0 means no token, since the first one drawn is 1. A device counts as connected only while
    // the host is available too, whatever its own flag says.
    return {.sessionToken = token == tokens_.end() ? 0 : token->second,
            .address = simulated.address,
            .name = simulated.name,
            .majorClass = simulated.majorClass,
            .minorClass = simulated.minorClass,
            .isConnected = simulated.connected && told_.hostAvailable};
}

std::vector<BluetoothDevice> SimulatedBluetoothClient::pairedDevices() const {
    std::vector<BluetoothDevice> devices;
    for (const SimulatedBluetoothDevice& device : told_.devices) {
        devices.push_back(deviceOf(device));
    }
    return devices;
}

std::optional<BluetoothDevice> SimulatedBluetoothClient::device(std::uint64_t sessionToken) const {
    for (const SimulatedBluetoothDevice& device : told_.devices) {
        // The constructor and follow keep an entry in tokens_ for each address in told_, so at
        // finds one here.
        if (tokens_.at(device.address) == sessionToken) {
            return deviceOf(device);
        }
    }
    return std::nullopt;
}

std::optional<BluetoothBatteryLevels> SimulatedBluetoothClient::battery(const std::string& normalizedAddress) const {
    for (const SimulatedBluetoothDevice& device : told_.devices) {
        // The caller's address must already be in normalized form, as only the stored one is
        // converted here. A device without a level is passed over, which gives nullopt instead of
        // a record with no levels.
        if (normalizedAddressText(device.address) == normalizedAddress && device.battery) {
            return BluetoothBatteryLevels(device.battery, std::nullopt, std::nullopt, std::nullopt);
        }
    }
    return std::nullopt;
}

std::optional<Subscription> SimulatedBluetoothClient::observeConnections(ConnectionObserver observer) {
    return connections_.add([observer = std::move(observer)](ConnectionChange change, const BluetoothDevice& device) {
        observer.tell(change, device);
    });
}

Subscription SimulatedBluetoothClient::observeState(std::function<void()> observer) {
    return states_.add(std::move(observer));
}

void SimulatedBluetoothClient::follow(const SimulatedBluetoothState& state) {
    const SimulatedBluetoothState before = std::exchange(told_, state);
    // Devices that left the list while connected, told with the token they had.
    std::vector<BluetoothDevice> gone;
    for (const SimulatedBluetoothDevice& device : before.devices) {
        if (device.connected && before.hostAvailable && findDevice(state, device.address) == nullptr) {
            gone.push_back({.sessionToken = tokens_.at(device.address),
                            .address = device.address,
                            .name = device.name,
                            .majorClass = device.majorClass,
                            .minorClass = device.minorClass});
        }
    }
    // Must come after gone is filled, which still reads the old tokens. Dropping the entry makes a
    // returning device a new object: if it had token 2 and 3 was the last one drawn, it comes back
    // with 4.
    std::erase_if(tokens_, [&state](const auto& entry) { return findDevice(state, entry.first) == nullptr; });
    for (const SimulatedBluetoothDevice& device : state.devices) {
        if (!tokens_.contains(device.address)) {
            tokens_.emplace(device.address, ++nextToken_);
        }
    }
    if (before.hostAvailable != state.hostAvailable || before.accessGranted != state.accessGranted) {
        states_.notify();
    }
    for (const SimulatedBluetoothDevice& device : state.devices) {
        const SimulatedBluetoothDevice* earlier = findDevice(before, device.address);
        // The host counts on both sides. When it goes away, a device whose own flag stays true
        // turns from connected to not connected and is told as a disconnect; when the host
        // returns, the same device is told as a connect.
        const bool wasConnected = earlier && earlier->connected && before.hostAvailable;
        const bool isConnected = device.connected && state.hostAvailable;
        if (isConnected && !wasConnected) {
            connections_.notify(ConnectionChange::connect, deviceOf(device));
        } else if (!isConnected && wasConnected) {
            connections_.notify(ConnectionChange::disconnect, deviceOf(device));
        } else if (isConnected && device.name && (!earlier || !earlier->name)) {
            // Reached only by a device connected both before and now. One that connects with its
            // name already known gets the connect alone, and a change from one name to another is
            // not told.
            connections_.notify(ConnectionChange::nameResolved, deviceOf(device));
        }
        // Checked apart from the chain above, so one change can bring both a connect and a battery
        // event. Losing the level counts as a change; a device new to the list has no earlier
        // level to compare.
        if (earlier && earlier->battery != device.battery) {
            connections_.notify(ConnectionChange::batteryChanged, deviceOf(device));
        }
    }
    for (const BluetoothDevice& device : gone) {
        connections_.notify(ConnectionChange::disconnect, device);
    }
}

}  // namespace nimbrel
