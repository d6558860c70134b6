/*
 * Turns reports from the client, the default output, the list of Bluetooth outputs and the
 * periodic comparison into announcements or silent gate records. The paths meet in three shared
 * pieces of state: the snapshots of known devices keyed by normalized address, the quiet
 * baseline's match keys, and the event gate. Handlers do nothing while the source is stopped, and
 * they store what they learn about routes and outputs before asking for permission. A device that
 * is seen but not announced is still recorded, since a later reconciliation takes a connected
 * device without a record for a new one.
 */
#include <QString>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/bluetooth/BluetoothAudioEndpointDelta.h"
#include "core/bluetooth/BluetoothDeviceText.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The gate's verdict is dropped: the call is made for its effect on the gate, which then has the
// connection on record, and no event is yielded.
void BluetoothAudioSource::recordSilently(const BluetoothConnectionIdentity& identity,
                                          const BluetoothBatteryLevels& battery, MonotonicInstant now) {
    eventGate_.evaluate(identity, BluetoothAudioContent::ConnectionState::connected, battery, now);
}

// Starts the baseline over. The old expiry task is ended before the keys are replaced, because its
// wake-up would otherwise clear the new keys too early. With a baseline taken at 100 s, the keys
// that no callback has used are dropped at 105 s.
void BluetoothAudioSource::establishQuietConnectionBaseline(const std::vector<BluetoothDevice>& devices) {
    quietBaselineExpiryTask_ = TaskHandle();
    quietBaselineKeys_.clear();
    const MonotonicInstant now = clock_.now();
    for (const BluetoothDevice& device : devices) {
        ConnectionSnapshot recorded = snapshot(device);
        // Copied out before the move below, after which the contents of the local snapshot can't
        // be relied on.
        const BluetoothBatteryLevels battery = recorded.battery;
        // The move itself happens in the assignment, after the subscript has read the address as
        // the key, so the address is still whole there.
        knownConnectedDevices_[recorded.address] = std::move(recorded);
        // A key that two devices have in common is held once, and it goes with the first of them
        // to use it.
        quietBaselineKeys_.merge(baselineMatchKeys(device.address, device.displayName()));
        recordSilently(connectionIdentity(device, {}), battery, now);
    }
    // Without keys there is nothing to expire, so no task is left sleeping.
    if (!quietBaselineKeys_.empty()) {
        quietBaselineExpiryTask_ = spawn(quietBaselineExpiry(lifetime_.weak(), clock_, now + quietBaselineLifetime));
    }
}

Task BluetoothAudioSource::quietBaselineExpiry(WeakReference<BluetoothAudioSource> owner, TimeSource& clock,
                                               MonotonicInstant deadline) {
    co_await clock.sleepUntil(deadline);
    // Locked only after the sleep, so the waiting task doesn't keep the source alive. The source
    // may have been destroyed or stopped in the meantime.
    const auto source = owner.get();
    if (!source || !source->isRunning_) {
        co_return;
    }
    source->quietBaselineKeys_.clear();
    // Last: this ends the running task.
    source->quietBaselineExpiryTask_ = TaskHandle();
}

// One matching key is enough, whether it stems from the address or the name. All keys of this
// device are then erased, so one baseline entry holds back one callback: a second one with the
// same address and name finds nothing and takes the normal path.
bool BluetoothAudioSource::consumeQuietConnectionBaseline(const BluetoothDevice& device) {
    const std::set<std::string> keys = baselineMatchKeys(device.address, device.displayName());
    if (std::none_of(keys.begin(), keys.end(),
                     [this](const std::string& key) { return quietBaselineKeys_.contains(key); })) {
        return false;
    }
    for (const std::string& key : keys) {
        quietBaselineKeys_.erase(key);
    }
    return true;
}

void BluetoothAudioSource::handleDeviceConnected(const BluetoothDevice& device) {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    if (!isAuthorized()) {
        AppLogger::sources().info(QStringLiteral("bluetooth connect callback withheld pending permission"));
        return;
    }
    // Asked before the evidence, so a baseline device is neither announced nor put under a
    // deferred probe.
    if (consumeQuietConnectionBaseline(device)) {
        // Recorded although nothing is announced: reconcileConnectedDevices would count the device
        // as added if its address were missing here, and would emit it after all.
        knownConnectedDevices_[normalizedAddress(device)] = snapshot(device);
        refreshSystemStatus();
        AppLogger::sources().info(QStringLiteral("bluetooth launch/wake baseline replay suppressed"));
        return;
    }
    const BluetoothAudioEvidence evidence = audioEvidence(device);
    if (evidence != BluetoothAudioEvidence::none) {
        acceptDeviceConnection(device, "bluez", evidence, {});
        return;
    }
    AppLogger::sources().info(QStringLiteral("bluetooth connect callback deferred; hasName=%1 hasAddress=%2")
                                  .arg(boolText(device.displayName().has_value()))
                                  .arg(boolText(device.address.has_value())));
    // Having no evidence yet isn't a refusal: the device is looked at again at the probe offsets,
    // by which time more may be known about it.
    scheduleDeferredConnectionProbe(device);
}

// Drops what belongs to one connection. Battery retries must not run on for a device that is gone,
// and clearing the warning mark lets the next connection warn again.
void BluetoothAudioSource::forgetDeparted(const std::string& address) {
    cancelConnectionBatteryRetries(address);
    lowBatteryWarned_.erase(address);
}

void BluetoothAudioSource::handleDeviceDisconnected(const BluetoothDevice& device) {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    if (!isAuthorized()) {
        AppLogger::sources().info(QStringLiteral("bluetooth disconnect callback withheld pending permission"));
        return;
    }
    const std::string address = normalizedAddress(device);
    // Without this, a device of the baseline that leaves at 2 s and returns at 3 s would have its
    // return swallowed as a baseline replay.
    for (const std::string& key : baselineMatchKeys(device.address, device.displayName())) {
        quietBaselineKeys_.erase(key);
    }
    endDeferredProbe(device.sessionToken);
    forgetDeparted(address);
    // The erase comes first and runs in every case; evidence is asked for only when the device had
    // no record. A recorded device is therefore announced as gone even if it no longer shows any
    // evidence of audio.
    if (knownConnectedDevices_.erase(address) == 0 && audioEvidence(device) == BluetoothAudioEvidence::none) {
        AppLogger::sources().debug(QStringLiteral("bluetooth disconnect callback ignored: no audio evidence"));
        return;
    }
    refreshSystemStatus();
    // Built as for a connection to get the name and symbol, then turned into a disconnection
    // without battery levels.
    BluetoothAudioContent content = connectedContent(device);
    content.connectionState = BluetoothAudioContent::ConnectionState::disconnected;
    content.battery = BluetoothBatteryLevels();
    emitConnectionEvent(content, connectionIdentity(device, {}), "bluez");
}

// Compares the recorded devices with those connected now, by normalized address. With A and B
// recorded and B and C connected, C is added and A removed, and the record ends as B and C. When
// changes aren't emitted, the gate and the record are brought up to date without an announcement.
void BluetoothAudioSource::reconcileConnectedDevices(bool emitChanges) {
    affinity_.check();
    if (!isRunning_ || !isAuthorized()) {
        return;
    }
    const std::vector<BluetoothDevice> devices = connectedAudioDevices();
    // Two devices with one key (no address, equal name keys): the later one wins.
    std::map<std::string, BluetoothDevice> current;
    for (const BluetoothDevice& device : devices) {
        current.insert_or_assign(normalizedAddress(device), device);
    }
    std::vector<std::string> added;
    for (const auto& [address, device] : current) {
        if (!knownConnectedDevices_.contains(address)) {
            added.push_back(address);
        }
    }
    std::vector<std::string> removed;
    for (const auto& [address, recorded] : knownConnectedDevices_) {
        if (!current.contains(address)) {
            removed.push_back(address);
        }
    }
    if (emitChanges) {
        for (const std::string& address : added) {
            const BluetoothDevice& device = current.at(address);
            // A mark left by an earlier connection would keep this one from being warned about.
            lowBatteryWarned_.erase(address);
            const BluetoothAudioContent content = connectedContent(device);
            emitConnectionEvent(content, connectionIdentity(device, {}), "reconciliation");
            scheduleConnectionBatteryRetries(device, address, content.battery);
        }
    } else {
        const MonotonicInstant now = clock_.now();
        // Goes through the full list, not the map, so devices that share a key all reach the gate,
        // as do those already recorded.
        for (const BluetoothDevice& device : devices) {
            recordSilently(connectionIdentity(device, {}), snapshot(device).battery, now);
        }
    }
    for (const std::string& address : removed) {
        forgetDeparted(address);
        // The departed device is no longer in the list, so its name and symbol come from the
        // record. This reference is why the record may be replaced only after the loop.
        const ConnectionSnapshot& recorded = knownConnectedDevices_.at(address);
        for (const std::string& key : baselineMatchKeys(recorded.address, recorded.deviceName)) {
            quietBaselineKeys_.erase(key);
        }
        if (emitChanges) {
            const BluetoothAudioContent content{.deviceName = recorded.deviceName,
                                                .connectionState = BluetoothAudioContent::ConnectionState::disconnected,
                                                .symbolName = recorded.symbolName,
                                                .battery = {}};
            emitConnectionEvent(content, BluetoothConnectionIdentity::device(address, std::nullopt, {}),
                                "reconciliation");
        }
    }
    std::map<std::string, ConnectionSnapshot> rebuilt;
    for (const auto& [address, device] : current) {
        const auto known = knownConnectedDevices_.find(address);
        // A device recorded before keeps its old snapshot, even if its name or battery has changed
        // since; a fresh one is taken only for those added.
        rebuilt.emplace(address, known != knownConnectedDevices_.end() ? known->second : snapshot(device));
    }
    knownConnectedDevices_ = std::move(rebuilt);
    if (!added.empty() || !removed.empty()) {
        AppLogger::sources().info(QStringLiteral("bluetooth reconciliation changed; added=%1 removed=%2")
                                      .arg(added.size())
                                      .arg(removed.size()));
        refreshSystemStatus();
    }
}

void BluetoothAudioSource::handleAudioRoute(const AudioRouteSnapshot& route, bool isInitial) {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    // Stored before the checks below, so an initial or withheld route also serves as the previous
    // one. A route withheld for lack of permission is not announced when the same route is
    // reported again later.
    const std::optional<AudioRouteSnapshot> previous = std::exchange(currentAudioRoute_, route);
    if (isInitial) {
        if (route.isBluetooth()) {
            recordSilently(BluetoothConnectionIdentity::route(route.deviceUID), {}, clock_.now());
        }
        AppLogger::sources().info(
            QStringLiteral("bluetooth route baseline; isBluetooth=%1").arg(boolText(route.isBluetooth())));
        reconcileConnectedDevices(false);
        return;
    }
    // The UID and transport decide what counts as a change; a new name on the same output doesn't.
    if (previous && previous->deviceUID == route.deviceUID && previous->transportType == route.transportType) {
        return;
    }
    AppLogger::sources().info(
        QStringLiteral("audio output route changed; bluetooth=%1").arg(boolText(route.isBluetooth())));
    if (!route.isBluetooth()) {
        return;
    }
    if (!isAuthorized()) {
        AppLogger::sources().info(QStringLiteral("bluetooth route transient withheld pending permission"));
        return;
    }
    const std::optional<BluetoothDevice> device = matchingConnectedDevice(route);
    // An output without a matching device is announced under its own UID. It gets no battery
    // levels and no entry among the known devices, which are keyed by a device's address.
    if (!device) {
        emitConnectionEvent({.deviceName = route.deviceName,
                             .connectionState = BluetoothAudioContent::ConnectionState::connected,
                             .symbolName = symbolName(route.deviceName, std::nullopt),
                             .battery = {}},
                            BluetoothConnectionIdentity::route(route.deviceUID), "audio-route");
        return;
    }
    const std::string address = normalizedAddress(*device);
    knownConnectedDevices_[address] = snapshot(*device);
    const BluetoothAudioContent content = connectedContent(*device);
    // The output's UID goes into the device's identity, so that the gate is given both together.
    emitConnectionEvent(content, connectionIdentity(*device, {route.deviceUID}), "audio-route");
    scheduleConnectionBatteryRetries(*device, address, content.battery);
    refreshSystemStatus();
}

void BluetoothAudioSource::handleBluetoothAudioOutputs(const std::vector<AudioRouteSnapshot>& outputs, bool isInitial) {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    // Must be computed before the stored list is replaced on the next line; the other way round,
    // the new list would be compared with itself and no addition would be found.
    const BluetoothAudioEndpointDelta delta =
        BluetoothAudioEndpointDelta::between(knownBluetoothAudioOutputs_, outputs);
    knownBluetoothAudioOutputs_ = outputs;
    if (isInitial) {
        const MonotonicInstant now = clock_.now();
        for (const AudioRouteSnapshot& output : outputs) {
            const std::optional<BluetoothDevice> device = matchingConnectedDevice(output);
            // Recorded under the device where one matches, otherwise under the output's UID, and
            // without battery levels in both cases.
            recordSilently(device ? connectionIdentity(*device, {output.deviceUID})
                                  : BluetoothConnectionIdentity::route(output.deviceUID),
                           {}, now);
        }
        AppLogger::sources().info(QStringLiteral("bluetooth audio output baseline; count=%1").arg(outputs.size()));
        return;
    }
    // The new list is already stored at this point, so outputs that appear without permission
    // aren't reported as added by a later call.
    if (!isAuthorized()) {
        AppLogger::sources().info(QStringLiteral("bluetooth audio output change withheld pending permission"));
        return;
    }
    if (delta.added.empty() && delta.removed.empty()) {
        return;
    }
    AppLogger::sources().info(QStringLiteral("bluetooth audio outputs changed; added=%1 removed=%2")
                                  .arg(delta.added.size())
                                  .arg(delta.removed.size()));
    // Only additions lead to events. Removed outputs are just counted in the log; disconnections
    // are announced by handleDeviceDisconnected and the reconciliation.
    for (const AudioRouteSnapshot& output : delta.added) {
        if (const std::optional<BluetoothDevice> device = matchingConnectedDevice(output)) {
            // The output itself is passed as the evidence, so audioEvidence isn't consulted here
            // as it is for a connect callback.
            acceptDeviceConnection(*device, "audio-device", BluetoothAudioEvidence::coreAudioRoute, {output.deviceUID});
        } else {
            emitConnectionEvent({.deviceName = output.deviceName,
                                 .connectionState = BluetoothAudioContent::ConnectionState::connected,
                                 .symbolName = symbolName(output.deviceName, std::nullopt),
                                 .battery = {}},
                                BluetoothConnectionIdentity::route(output.deviceUID), "audio-device");
        }
    }
}

}  // namespace nimbrel
