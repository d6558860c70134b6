/*
 * Turns an accepted connection into a notification event on the source's stream. Acceptance ends
 * the device's deferred probe, records a snapshot, refreshes the status, and then passes content
 * and identity to the event gate, which decides whether the signal is a duplicate. What passes
 * goes through submit, the last check before the stream, which low-battery warnings use as well.
 * Battery retries start after that and may send further events through the same gate.
 */
#include <QString>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/bluetooth/BluetoothDeviceText.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

constexpr Duration connectionPeek = Duration::milliseconds(2500);
constexpr Duration connectionStaleAfter = Duration::seconds(30);

// The low-battery case leaves the switch for the final return, so every path yields a text for the
// log.
const char* stateName(BluetoothAudioContent::ConnectionState state) {
    switch (state) {
    case BluetoothAudioContent::ConnectionState::connected:
        return "connected";
    case BluetoothAudioContent::ConnectionState::disconnected:
        return "disconnected";
    case BluetoothAudioContent::ConnectionState::lowBattery:
        break;
    }
    return "lowBattery";
}

}  // namespace

BluetoothConnectionIdentity BluetoothAudioSource::connectionIdentity(
    const BluetoothDevice& device, const std::set<std::string>& additionalRouteUIDs) const {
    // UIDs found by correlation and those the caller already knows are joined in a set, so one
    // known to both appears once.
    std::set<std::string> uids = unambiguousCorrelatedRouteUIDs(device);
    uids.insert(additionalRouteUIDs.begin(), additionalRouteUIDs.end());
    // The client's serial, never reused: a new device object can never be taken for a gone one.
    return BluetoothConnectionIdentity::device(device.address, std::to_string(device.sessionToken), uids);
}

BluetoothAudioContent BluetoothAudioSource::connectedContent(const BluetoothDevice& device) const {
    return {.deviceName = device.displayName().value_or(fallbackDeviceName),
            .connectionState = BluetoothAudioContent::ConnectionState::connected,
            .symbolName = symbolName(device.displayName().value_or(""), device.minorClass),
            .battery = batteryLevels(normalizedAddress(device))};
}

// The callers have already judged the evidence; here it is only logged, as is the origin.
void BluetoothAudioSource::acceptDeviceConnection(const BluetoothDevice& device, const char* origin,
                                                  BluetoothAudioEvidence evidence,
                                                  const std::set<std::string>& correlatedRouteUIDs) {
    // A connection can be accepted by more than one path. Dropping the probe first keeps it from
    // accepting the same connection later.
    endDeferredProbe(device.sessionToken);
    const bool replay = consumeQuietConnectionBaseline(device);
    const std::string address = normalizedAddress(device);
    // A replayed baseline connection is recorded and shown in the status, but it sends no event,
    // starts no battery retries and leaves an earlier low-battery mark in place.
    if (replay) {
        knownConnectedDevices_[address] = snapshot(device);
        refreshSystemStatus();
        AppLogger::sources().info(QStringLiteral("bluetooth deferred baseline replay suppressed"));
        return;
    }
    // A new connection clears the mark, so checkLowBattery may warn about this device once more.
    lowBatteryWarned_.erase(address);
    knownConnectedDevices_[address] = snapshot(device);
    refreshSystemStatus();
    AppLogger::sources().info(QStringLiteral("bluetooth audio connection accepted; origin=%1 evidence=%2")
                                  .arg(QLatin1String(origin))
                                  .arg(QLatin1String(evidenceText(evidence))));
    const BluetoothAudioContent content = connectedContent(device);
    emitConnectionEvent(content, connectionIdentity(device, correlatedRouteUIDs), origin);
    // The levels just put into the content serve as the starting point, so a retry sends an event
    // only for a reading that differs from them.
    scheduleConnectionBatteryRetries(device, address, content.battery);
}

void BluetoothAudioSource::emitConnectionEvent(const BluetoothAudioContent& content,
                                               const BluetoothConnectionIdentity& identity, const char* origin) {
    // One reading of the clock serves both the gate and the event's creation time, so the two
    // agree.
    const MonotonicInstant now = clock_.now();
    // The battery levels are part of the question, since a retry comes back with the same identity
    // and state but new levels.
    const BluetoothConnectionEventGate::Decision decision =
        eventGate_.evaluate(identity, content.connectionState, content.battery, now);
    if (!decision.shouldEmit) {
        AppLogger::sources().debug(
            QStringLiteral("bluetooth duplicate signal suppressed; origin=%1").arg(QLatin1String(origin)));
        return;
    }
    AppLogger::sources().info(QStringLiteral("bluetooth signal passed dedupe; origin=%1 state=%2 batteryAvailable=%3")
                                  .arg(QLatin1String(origin))
                                  .arg(QLatin1String(stateName(content.connectionState)))
                                  .arg(content.battery.hasAnyValue() ? "true" : "false"));
    submit(HUDEvent({
        .id = Uuid::random(),
        .sourceID = id(),
        .kind = HUDKind::audioActivity,
        .semanticKey = "bluetooth." + decision.semanticIdentity,
        .priority = HUDPriority::normal,
        .content = content,
        .createdAt = now,
        .peekDuration = connectionPeek,
        .staleAfter = connectionStaleAfter,
        .sensitivity = DataSensitivity::personalMetadata,
    }));
}

void BluetoothAudioSource::submit(HUDEvent event) {
    // Events are dropped here, not queued: switching notifications on later does not bring them
    // back.
    if (!isRunning_ || !notificationsEnabled_) {
        AppLogger::sources().debug(
            QStringLiteral("bluetooth transient suppressed: source inactive or notifications disabled"));
        return;
    }
    stream_.yield(std::move(event));
    AppLogger::sources().info(QStringLiteral("bluetooth transient yielded; kind=audioActivity"));
}

}  // namespace nimbrel
