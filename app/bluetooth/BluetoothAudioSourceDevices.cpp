/*
 * Ties paired Bluetooth devices to the sound server's outputs and reads what a status or
 * notification shows of them. Matching runs both ways: from a route to one connected device, and
 * from a device to the UIDs of its outputs. Both ways use the address and the name keys, and a
 * name that fits more than one device or output yields no match by name. Audio evidence is looser
 * and accepts a mere overlap with the current route's name. The methods keep no results: they
 * query the client and the stored routes at each call.
 */
#include <algorithm>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/bluetooth/BluetoothBatteryRules.h"
#include "core/bluetooth/BluetoothDeviceText.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {

namespace {

// Either key may contain the other, so "buds" and "budspro" overlap whichever side is longer.
// Empty keys are refused first because searching for an empty string succeeds in any string, which
// would make a nameless route overlap with every named device.
bool keysOverlap(const std::string& lhs, const std::string& rhs) {
    return !lhs.empty() && !rhs.empty() &&
           (lhs == rhs || lhs.find(rhs) != std::string::npos || rhs.find(lhs) != std::string::npos);
}

// The non-empty name keys a device goes by: of the name it gave, and of its alias, after which the sound
// server names its output when the user has renamed the device.
std::vector<std::string> deviceNameKeys(const BluetoothDevice& device) {
    std::vector<std::string> keys;
    for (const std::optional<std::string>* name : {&device.name, &device.alias}) {
        std::string key = nameKey(*name);
        // Name and alias often give the same key; keeping it once spares the callers a second
        // lookup of the same outputs.
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

// Needs the whole key to be equal. An empty key matches no device, since deviceNameKeys leaves
// empty ones out.
bool goesBy(const BluetoothDevice& device, const std::string& key) {
    const std::vector<std::string> keys = deviceNameKeys(device);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool goesByOverlapping(const BluetoothDevice& device, const std::string& key) {
    const std::vector<std::string> keys = deviceNameKeys(device);
    return std::any_of(keys.begin(), keys.end(), [&key](const std::string& own) { return keysOverlap(own, key); });
}

// The route names this device's address (the sound server writes it into a Bluetooth output's name).
bool routeNamesAddress(const AudioRouteSnapshot& route, const BluetoothDevice& device) {
    // Both sides are normalized, so differences in notation do not prevent a match. The last
    // condition keeps two addresses that both normalize to nothing from counting as equal.
    return route.bluetoothAddress && device.address &&
           normalizedAddressText(*route.bluetoothAddress) == normalizedAddressText(*device.address) &&
           !normalizedAddressText(*device.address).empty();
}

}  // namespace

std::vector<BluetoothDevice> BluetoothAudioSource::connectedDevices() const {
    std::vector<BluetoothDevice> devices = client_->pairedDevices();
    std::erase_if(devices, [](const BluetoothDevice& device) { return !device.isConnected; });
    return devices;
}

std::vector<BluetoothDevice> BluetoothAudioSource::connectedAudioDevices() const {
    std::vector<BluetoothDevice> devices = connectedDevices();
    // The evidence also depends on the current audio route, so this list can change with the route
    // while the devices stay the same.
    std::erase_if(devices, [this](const BluetoothDevice& device) {
        return audioEvidence(device) == BluetoothAudioEvidence::none;
    });
    return devices;
}

BluetoothAudioEvidence BluetoothAudioSource::audioEvidence(const BluetoothDevice& device) const {
    // Only the current route counts here, not the other known outputs. No uniqueness is asked for:
    // two devices whose names overlap the route's name both match, whereas matchingConnectedDevice
    // would choose neither by name.
    const bool matchesRoute = currentAudioRoute_ && currentAudioRoute_->isBluetooth() &&
                              (routeNamesAddress(*currentAudioRoute_, device) ||
                               goesByOverlapping(device, nameKey(currentAudioRoute_->deviceName)));
    return nimbrel::audioEvidence(device.majorClass, device.displayName(), matchesRoute);
}

BluetoothBatteryLevels BluetoothAudioSource::batteryLevels(const std::string& address) const {
    return client_->battery(address).value_or(BluetoothBatteryLevels());
}

BluetoothAudioSource::ConnectionSnapshot BluetoothAudioSource::snapshot(const BluetoothDevice& device) const {
    std::string address = normalizedAddress(device);
    // The battery has to be read before the address is moved into the result below.
    BluetoothBatteryLevels battery = batteryLevels(address);
    return {.address = std::move(address),
            .deviceName = device.displayName().value_or(fallbackDeviceName),
            .symbolName = symbolName(device.displayName().value_or(""), device.minorClass),
            .battery = std::move(battery)};
}

BluetoothAudioContent BluetoothAudioSource::systemProjection(const BluetoothDevice& device) const {
    const BluetoothBatteryLevels battery = batteryLevels(normalizedAddress(device));
    // Only the level and the threshold decide here. Unlike the warning in checkLowBattery, neither
    // the warning setting nor an earlier warning plays a part, so the low state can still show
    // after the warning was given.
    const bool low = isLowBattery(battery, static_cast<int>(notificationSettings_.lowBatteryThresholdPercent));
    return {.deviceName = device.displayName().value_or(fallbackDeviceName),
            .connectionState = low ? BluetoothAudioContent::ConnectionState::lowBattery
                                   : BluetoothAudioContent::ConnectionState::connected,
            .symbolName = symbolName(device.displayName().value_or(""), device.minorClass),
            .battery = battery};
}

std::vector<AudioRouteSnapshot> BluetoothAudioSource::routeCandidates() const {
    std::vector<AudioRouteSnapshot> candidates = knownBluetoothAudioOutputs_;
    if (currentAudioRoute_ && currentAudioRoute_->isBluetooth()) {
        // The current route may already be among the known outputs. The callers gather UIDs in
        // sets, so such a repeat counts once.
        candidates.push_back(*currentAudioRoute_);
    }
    return candidates;
}

std::set<std::string> BluetoothAudioSource::routeUIDsNamed(const std::string& key) const {
    std::set<std::string> uids;
    for (const AudioRouteSnapshot& candidate : routeCandidates()) {
        std::string uid(trimmingWhitespace(candidate.deviceUID));
        // Outputs whose UID is blank after trimming are left out, so they cannot raise the count
        // on which the ambiguity checks rely.
        if (nameKey(candidate.deviceName) == key && !uid.empty()) {
            uids.insert(std::move(uid));
        }
    }
    return uids;
}

std::set<std::string> BluetoothAudioSource::routeUIDsAddressing(const BluetoothDevice& device) const {
    std::set<std::string> uids;
    for (const AudioRouteSnapshot& candidate : routeCandidates()) {
        std::string uid(trimmingWhitespace(candidate.deviceUID));
        if (routeNamesAddress(candidate, device) && !uid.empty()) {
            uids.insert(std::move(uid));
        }
    }
    return uids;
}

std::optional<BluetoothDevice> BluetoothAudioSource::matchingConnectedDevice(const AudioRouteSnapshot& route) const {
    const std::vector<BluetoothDevice> connected = connectedDevices();
    // An address match settles the question before any name is looked at, so shared names do no
    // harm when the route carries an address.
    const auto byAddress = std::find_if(connected.begin(), connected.end(), [&route](const BluetoothDevice& device) {
        return routeNamesAddress(route, device);
    });
    if (byAddress != connected.end()) {
        return *byAddress;
    }
    const std::string key = nameKey(route.deviceName);
    if (key.empty()) {
        return std::nullopt;
    }
    // Two different outputs with this name, say UIDs "a" and "b", mean that the name cannot tell
    // which device this route belongs to.
    if (routeUIDsNamed(key).size() > 1) {
        return std::nullopt;
    }
    // Returns the device that alone satisfies the predicate: no hit gives nothing, one hit gives
    // that device, and a second hit gives nothing again.
    const auto only = [&connected](auto predicate) -> std::optional<BluetoothDevice> {
        std::optional<BluetoothDevice> found;
        for (const BluetoothDevice& device : connected) {
            if (predicate(device)) {
                if (found) {
                    return std::nullopt;
                }
                found = device;
            }
        }
        return found;
    };
    const auto exact = [&key](const BluetoothDevice& device) { return goesBy(device, key); };
    // Exact names take precedence over overlaps. With "buds" and "budspro" connected, a route
    // keyed "buds" finds the first device, while overlap alone would hit both and find none. If
    // several devices share the exact name, the result is empty and overlap is not tried.
    if (std::any_of(connected.begin(), connected.end(), exact)) {
        return only(exact);
    }
    return only([&key](const BluetoothDevice& device) { return goesByOverlapping(device, key); });
}

// By name, only a name the device goes by alone among the connected devices counts, and the outputs named
// by those must be exactly one; by address, every output that carries it.
std::set<std::string> BluetoothAudioSource::unambiguousCorrelatedRouteUIDs(const BluetoothDevice& device) const {
    std::set<std::string> addressed = routeUIDsAddressing(device);
    const std::vector<BluetoothDevice> connected = connectedDevices();
    std::set<std::string> uids;
    for (const std::string& key : deviceNameKeys(device)) {
        std::vector<const BluetoothDevice*> sameName;
        for (const BluetoothDevice& other : connected) {
            if (goesBy(other, key)) {
                sameName.push_back(&other);
            }
        }
        // The single bearer of the name must also be this very device, because the device passed
        // in need not be among the connected ones.
        if (sameName.size() == 1 && samePhysicalPeer(*sameName.front(), device)) {
            uids.merge(routeUIDsNamed(key));
        }
    }
    // The count covers name and alias together. If the name leads to "a" and the alias to "b",
    // both are dropped and just the addressed outputs remain; if both lead to "a", the set holds
    // one UID and it is added.
    if (uids.size() == 1) {
        addressed.merge(uids);
    }
    return addressed;
}

}  // namespace nimbrel
