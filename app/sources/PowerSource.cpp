#include "app/sources/PowerSource.h"

#include <utility>

#include "core/events/Uuid.h"
#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

constexpr const char* powerSemanticKey = "power.state";
constexpr Duration lowPowerModePeek = Duration::milliseconds(2500);
constexpr Duration lowBatteryPeek = Duration::seconds(4);
constexpr Duration powerStaleAfter = Duration::seconds(30);

// The hub's power: the reading, or unavailable while the client's service does not answer.
SystemStatusHub::PowerSnapshot snapshotOf(const PowerClient& client, const PowerReading& reading) {
    if (!client.isAvailable()) {
        return {.phase = SystemSourcePhase::unavailable};
    }
    return {.phase = SystemSourcePhase::ready, .value = reading};
}

}  // namespace

PowerSource::PowerSource(TimeSource& clock, SystemStatusHub& hub, PowerClient& client, SleepWakeClient& wakes,
                         Executor& mainExecutor)
    : clock_(clock), hub_(hub), client_(client), sleepWake_(wakes), stream_(mainExecutor, streamCapacity) {}

void PowerSource::setNotificationSettings(const BatteryNotificationSettings& settings) {
    affinity_.check();
    notificationSettings_ = settings;
}

void PowerSource::setNotificationsEnabled(bool enabled) {
    affinity_.check();
    notificationsEnabled_ = enabled;
}

void PowerSource::setSoundService(std::shared_ptr<SystemSoundService> soundService) {
    affinity_.check();
    soundService_ = std::move(soundService);
}

std::shared_ptr<SourceEventStream::Stream> PowerSource::events() {
    affinity_.check();
    return stream_.open();
}

SourceCapabilities PowerSource::capabilities() const {
    affinity_.check();
    if (!enabled_) {
        return {.sourceID = id(), .state = CapabilityState::disabled};
    }
    if (changeNotificationsUnavailable_) {
        installAndTakeBaseline();
    }
    // Without the system's power service (or its bus) there is nothing to follow: the source is as
    // unavailable as the service.
    if (!client_.isAvailable()) {
        return {.sourceID = id(), .state = CapabilityState::unsupported, .detail = "no power service answers"};
    }
    if (changeNotificationsUnavailable_) {
        return {.sourceID = id(),
                .state = CapabilityState::failed,
                .detail = "power notifications unavailable; battery state is frozen"};
    }
    if (previous_ && !previous_->hasBattery) {
        return {.sourceID = id(), .state = CapabilityState::active, .detail = "no battery on this computer"};
    }
    return {.sourceID = id(), .state = CapabilityState::active};
}

void PowerSource::start() {
    affinity_.check();
    if (enabled_) {
        return;
    }
    enabled_ = true;
    hub_.setPower({.phase = SystemSourcePhase::loading});
    changes_ = client_.addChangeObserver([this](PowerReadingKind kind) { refresh(kind); });
    wakes_ = sleepWake_.observeWakes([this] { recoverAfterWake(); });
    installAndTakeBaseline();
}

void PowerSource::stop() noexcept {
    affinity_.check();
    enabled_ = false;
    changeNotificationsUnavailable_ = false;
    hub_.setPower({.phase = SystemSourcePhase::disabled});
    changes_.reset();
    wakes_.reset();
    stream_.close();
    previous_.reset();
}

void PowerSource::refresh(PowerReadingKind kind) {
    if (!enabled_) {
        return;
    }
    const PowerReading reading = client_.read();
    hub_.setPower(snapshotOf(client_, reading));
    const std::optional<PowerReading> before = std::exchange(previous_, reading);
    if (kind == PowerReadingKind::baseline || !before || *before == reading || !notificationsEnabled_) {
        return;
    }
    if (const auto change = chosenChange(*before, reading)) {
        if (*change == PowerContent::ChangeKind::lowBattery && notificationSettings_.playSoundOnLowBattery &&
            soundService_ && soundService_->isEnabled()) {
            soundService_->emit(SystemSoundService::Intent::lowBattery);
        }
        stream_.yield(makeEvent(*change, reading));
    }
}

// At most one change: a Low Power Mode switch that came with a change of adapter or charging is not
// one, and the low-battery warning fires only on the step across the threshold while on battery.
std::optional<PowerContent::ChangeKind> PowerSource::chosenChange(const PowerReading& before,
                                                                  const PowerReading& reading) const {
    if (notificationSettings_.notifyOnLowPowerMode && reading.isLowPowerModeOn != before.isLowPowerModeOn &&
        reading.isOnACPower == before.isOnACPower && reading.isCharging == before.isCharging) {
        return PowerContent::ChangeKind::lowPowerModeChanged;
    }
    const std::int64_t threshold = notificationSettings_.lowBatteryThresholdPercent;
    if (notificationSettings_.warnOnLowBattery && !reading.isOnACPower && reading.batteryPercent &&
        before.batteryPercent && *before.batteryPercent > threshold && *reading.batteryPercent <= threshold) {
        return PowerContent::ChangeKind::lowBattery;
    }
    return std::nullopt;
}

void PowerSource::recoverAfterWake() {
    if (!enabled_) {
        return;
    }
    // The baseline is the state after the sleep.
    installAndTakeBaseline();
    AppLogger::sources().info(QStringLiteral("power source recovered after wake; notificationsAvailable=%1")
                                  .arg(changeNotificationsUnavailable_ ? 0 : 1));
}

// A client may learn the system's state only as it installs the notifications (the desktop's reads every
// value then), so the baseline is read afterwards: read before, it would be a computer without battery.
void PowerSource::installAndTakeBaseline() const {
    changeNotificationsUnavailable_ = !client_.installChangeNotifications();
    if (changeNotificationsUnavailable_) {
        AppLogger::sources().error(QStringLiteral("power change notifications unavailable; will retry after wake"));
    }
    previous_ = client_.read();
    // A client that reads its service afresh tells the answer later: until then the hub keeps what it
    // shows (loading, after a start).
    if (client_.isAvailable()) {
        hub_.setPower(snapshotOf(client_, *previous_));
    }
}

HUDEvent PowerSource::makeEvent(PowerContent::ChangeKind change, const PowerReading& reading) const {
    const bool lowBattery = change == PowerContent::ChangeKind::lowBattery;
    return HUDEvent({
        .id = Uuid::random(),
        .sourceID = SourceID::power(),
        .kind = HUDKind::power,
        .semanticKey = powerSemanticKey,
        .priority = lowBattery ? HUDPriority::high : HUDPriority::normal,
        .content = PowerContent{.changeKind = change,
                                .isOnACPower = reading.isOnACPower,
                                .isCharging = reading.isCharging,
                                .batteryPercent = reading.batteryPercent,
                                .isLowPowerModeOn = reading.isLowPowerModeOn},
        .createdAt = clock_.now(),
        .peekDuration = lowBattery ? lowBatteryPeek : lowPowerModePeek,
        .staleAfter = powerStaleAfter,
        .sensitivity = DataSensitivity::publicState,
    });
}

}  // namespace nimbrel
