/*
 * Runs the timed work around a connection: probes of a device without audio evidence, battery
 * re-reads after acceptance, and the periodic low-battery check. Each coroutine holds the source
 * weakly, fetches it again after a sleep and ends once it is gone or stopped; probes and retries
 * also end when the work generation has moved on. Their handles are kept by session token or by
 * address, so a new task replaces the earlier one for that key. A successful probe leads to
 * acceptance, which in turn schedules the battery retries.
 */
#include <QString>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/bluetooth/BluetoothBatteryRules.h"
#include "core/bluetooth/BluetoothDeviceText.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

constexpr Duration lowBatteryPeek = Duration::seconds(4);
constexpr Duration lowBatteryStaleAfter = Duration::seconds(60);

}  // namespace

// --- Deferred probes: a connection without audio evidence, looked at again for 5.2 s -----------------------

void BluetoothAudioSource::scheduleDeferredConnectionProbe(const BluetoothDevice& device) {
    // A repeated connection signal starts the probing over, with a new start time and a single
    // task for the session.
    endDeferredProbe(device.sessionToken);
    deferredConnectionProbeTasks_[device.sessionToken] =
        spawn(deferredProbe(lifetime_.weak(), clock_, device.sessionToken, clock_.now(), transientWorkGeneration_));
}

// Does nothing when the session has no probe, so acceptance can call it for any device.
void BluetoothAudioSource::endDeferredProbe(std::uint64_t sessionToken) {
    deferredConnectionProbeTasks_.erase(sessionToken);
}

void BluetoothAudioSource::cancelAllDeferredConnectionProbes() {
    deferredConnectionProbeTasks_.clear();
}

Task BluetoothAudioSource::deferredProbe(WeakReference<BluetoothAudioSource> owner, TimeSource& clock,
                                         std::uint64_t sessionToken, MonotonicInstant start, std::uint64_t generation) {
    // Has to be asked again after each suspension, because the source may have been destroyed,
    // stopped or moved to a new generation during the sleep. A changed generation ends old probes
    // even while the source is running.
    const auto current = [&owner, generation]() -> BluetoothAudioSource* {
        BluetoothAudioSource* const source = owner.get();
        return source && source->isRunning_ && source->transientWorkGeneration_ == generation ? source : nullptr;
    };
    int attempt = 0;
    for (const Duration offset : deferredConnectionProbeOffsets) {
        ++attempt;
        // Offsets count from the common start, not from the previous attempt, so delays do not add
        // up. With offsets of, say, 1 s and 3 s, a late first wake still leaves the second due at
        // start + 3 s.
        co_await clock.sleepUntil(start + offset);
        const auto source = current();
        if (!source) {
            co_return;
        }
        // Looked up afresh by token, since the name, address or class may have arrived since the
        // last attempt.
        const std::optional<BluetoothDevice> device = source->client_->device(sessionToken);
        // Leaves the loop instead of returning, so that the code below still removes the map
        // entry.
        if (!device || !source->isAuthorized()) {
            break;
        }
        const BluetoothAudioEvidence evidence = source->audioEvidence(*device);
        AppLogger::sources().debug(
            QStringLiteral(
                "bluetooth deferred metadata probe; attempt=%1 hasName=%2 hasAddress=%3 audioClass=%4 evidence=%5")
                .arg(attempt)
                .arg(device->displayName() ? "true" : "false")
                .arg(device->address ? "true" : "false")
                .arg(device->majorClass == audioVideoMajorClass ? "true" : "false")
                .arg(QLatin1String(evidenceText(evidence))));
        if (evidence != BluetoothAudioEvidence::none) {
            AppLogger::sources().info(QStringLiteral("bluetooth deferred callback resolved; attempt=%1 evidence=%2")
                                          .arg(attempt)
                                          .arg(QLatin1String(evidenceText(evidence))));
            // Ends this task: acceptance drops the probe's handle.
            source->acceptDeviceConnection(*device, "bluez-deferred", evidence, {});
            co_return;
        }
    }
    const auto source = current();
    // A missing entry means that the probe was already ended elsewhere, so no expiry is logged.
    if (!source || !source->deferredConnectionProbeTasks_.contains(sessionToken)) {
        co_return;
    }
    AppLogger::sources().info(QStringLiteral("bluetooth deferred callback expired; reason=no-public-audio-evidence"));
    source->endDeferredProbe(sessionToken);
}

void BluetoothAudioSource::handleRemoteNameResolved(const BluetoothDevice& device) {
    affinity_.check();
    // A late name matters only while a probe is pending. Once the device has been accepted or its
    // probe has expired, the name triggers nothing, which also prevents a second acceptance.
    if (!isRunning_ || !isAuthorized() || !deferredConnectionProbeTasks_.contains(device.sessionToken)) {
        return;
    }
    const BluetoothAudioEvidence evidence = audioEvidence(device);
    AppLogger::sources().info(QStringLiteral("bluetooth deferred remote name arrived; hasName=%1 evidence=%2")
                                  .arg(device.displayName() ? "true" : "false")
                                  .arg(QLatin1String(evidenceText(evidence))));
    // Without evidence the probe stays in place and goes on with its remaining attempts.
    if (evidence != BluetoothAudioEvidence::none) {
        acceptDeviceConnection(device, "bluez-name", evidence, {});
    }
}

// --- Battery: re-reads after a connection, the 300 s watch and the low-battery warning ----------------------

void BluetoothAudioSource::scheduleConnectionBatteryRetries(const BluetoothDevice& device, const std::string& address,
                                                            const BluetoothBatteryLevels& initialBattery) {
    connectionBatteryRetryTasks_.erase(address);
    const std::uint64_t revision = ++nextConnectionBatteryRetryRevision_;
    // Stored before the task is spawned, because the task takes a missing or different revision as
    // its signal to stop.
    connectionBatteryRetryRevisions_[address] = revision;
    connectionBatteryRetryTasks_[address] = spawn(batteryRetries(
        lifetime_.weak(), clock_, device, address, revision, clock_.now(), transientWorkGeneration_, initialBattery));
}

// The revision protects newer retries for the same address. If revision 4 has been replaced by 5,
// a late finish for 4 finds 5 stored and leaves both maps alone.
void BluetoothAudioSource::finishConnectionBatteryRetries(const std::string& address, std::uint64_t revision) {
    const auto stored = connectionBatteryRetryRevisions_.find(address);
    if (stored == connectionBatteryRetryRevisions_.end() || stored->second != revision) {
        return;
    }
    connectionBatteryRetryRevisions_.erase(stored);
    // Last: this may end the running task.
    connectionBatteryRetryTasks_.erase(address);
}

void BluetoothAudioSource::cancelConnectionBatteryRetries(const std::string& address) {
    connectionBatteryRetryRevisions_.erase(address);
    connectionBatteryRetryTasks_.erase(address);
}

void BluetoothAudioSource::cancelAllConnectionBatteryRetries() {
    connectionBatteryRetryRevisions_.clear();
    connectionBatteryRetryTasks_.clear();
}

// Device, address and levels are taken by value so that they live in the coroutine across its
// sleeps; references to the caller's objects could dangle. The clock is held by reference and must
// outlive the task.
Task BluetoothAudioSource::batteryRetries(WeakReference<BluetoothAudioSource> owner, TimeSource& clock,
                                          BluetoothDevice device, std::string address, std::uint64_t revision,
                                          MonotonicInstant start, std::uint64_t generation,
                                          BluetoothBatteryLevels announced) {
    for (const Duration offset : connectionBatteryRetryOffsets) {
        co_await clock.sleepUntil(start + offset);
        const auto source = owner.get();
        if (!source) {
            co_return;
        }
        const auto stored = source->connectionBatteryRetryRevisions_.find(address);
        // The copied device serves for its session token; whether it is still connected is read
        // from the client's present record.
        const std::optional<BluetoothDevice> now = source->client_->device(device.sessionToken);
        if (!source->isRunning_ || source->transientWorkGeneration_ != generation ||
            stored == source->connectionBatteryRetryRevisions_.end() || stored->second != revision || !now ||
            !now->isConnected) {
            break;
        }
        source->refreshSystemStatus();
        const BluetoothBatteryLevels levels = source->batteryLevels(address);
        // Compares with the last levels handed on, not with the first ones. Starting from no
        // reading, 80 sends an event, a second 80 sends none, and 75 sends another.
        if (levels.hasAnyValue() && levels != announced) {
            BluetoothAudioContent content = source->connectedContent(*now);
            // Makes the event carry the same reading that was compared above and is remembered
            // below.
            content.battery = levels;
            source->emitConnectionEvent(content, source->connectionIdentity(*now, {}), "battery-retry");
            announced = levels;
        }
    }
    // Reached after the last offset as well as after a break; the revision check inside keeps a
    // replaced task from clearing its successor's entries.
    if (const auto source = owner.get()) {
        source->finishConnectionBatteryRetries(address, revision);
    }
}

// Refreshes the status as a whole without looking at the device. Warnings are left to
// checkLowBattery.
void BluetoothAudioSource::handleBatteryChanged(const BluetoothDevice&) {
    affinity_.check();
    refreshSystemStatus();
}

// Sleeps before each check, so the first one comes a full period after the start.
Task BluetoothAudioSource::batteryWatch(WeakReference<BluetoothAudioSource> owner, TimeSource& clock) {
    for (;;) {
        // The source is held only by the weak reference across the sleep.
        co_await clock.sleepFor(batteryWatchPeriod);
        const auto source = owner.get();
        if (!source || !source->isRunning_) {
            co_return;
        }
        source->checkLowBattery();
    }
}

void BluetoothAudioSource::checkLowBattery() {
    affinity_.check();
    // Comes before the notification check so that the status stays current while notifications are
    // off.
    refreshSystemStatus();
    // Returning before any device is marked means that a warning is not used up while
    // notifications are off.
    if (!notificationsEnabled_) {
        return;
    }
    const int threshold = static_cast<int>(notificationSettings_.lowBatteryThresholdPercent);
    for (const BluetoothDevice& device : connectedAudioDevices()) {
        const std::string address = normalizedAddress(device);
        const BluetoothBatteryLevels levels = batteryLevels(address);
        if (!shouldWarnLowBattery(levels, threshold, notificationSettings_.warnOnLowBattery,
                                  lowBatteryWarned_.contains(address))) {
            continue;
        }
        // The mark makes later rounds see this device as already warned; acceptance of a new
        // connection removes it.
        lowBatteryWarned_.insert(address);
        if (notificationSettings_.playSoundOnLowBattery && soundService_) {
            soundService_->play(SystemSoundIntent::lowBattery);
        }
        BluetoothAudioContent content = connectedContent(device);
        content.connectionState = BluetoothAudioContent::ConnectionState::lowBattery;
        // Goes straight to submit without the event gate, as the mark above already limits
        // repeats. The key has its own prefix, which keeps the warning apart from connection
        // events.
        submit(HUDEvent({
            .id = Uuid::random(),
            .sourceID = id(),
            .kind = HUDKind::audioActivity,
            .semanticKey = "bluetooth.low." + address,
            .priority = HUDPriority::high,
            .content = content,
            .createdAt = clock_.now(),
            .peekDuration = lowBatteryPeek,
            .staleAfter = lowBatteryStaleAfter,
            .sensitivity = DataSensitivity::personalMetadata,
        }));
    }
}

}  // namespace nimbrel
