#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "app/services/SystemSoundService.h"
#include "app/sources/SystemStatusHub.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/events/PowerContent.h"
#include "core/settings/NotificationSettings.h"
#include "core/time/TimeSource.h"
#include "platform/power/PowerClient.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// The content source of the power state. While it runs it keeps the hub's power field equal to the
// client's reading (unavailable while the client's service does not answer) and announces two changes under
// "power.state": Low Power Mode switched on or off (when nothing about the adapter or charging changed in the same
// reading) and the battery stepping from above the warning threshold to it or below while on battery, which may come
// with its alert cue. Plugging in, unplugging and charging only change the hub. The first reading after a start, the
// reading after a wake and every reading the client tells as a baseline (a power service appearing,
// coming back or going) are silent; so a crossing while the computer sleeps is not announced.
//
// Main thread only: the client calls it there, and the observations it keeps end when it stops.
class PowerSource final : public HUDSource {
public:
    // Undelivered events the stream keeps.
    static constexpr std::size_t streamCapacity = 8;

    // `clock` stamps the events, `hub` receives the readings, `client` is the system's power and `wakes`
    // its wakes from sleep; the stream's consumer runs on `mainExecutor`. All five outlive the source.
    PowerSource(TimeSource& clock, SystemStatusHub& hub, PowerClient& client, SleepWakeClient& wakes,
                Executor& mainExecutor);
    PowerSource(const PowerSource&) = delete;
    PowerSource& operator=(const PowerSource&) = delete;

    // Read when the source next decides; the section's defaults until the settings are applied.
    void setNotificationSettings(const BatteryNotificationSettings& settings);
    // While false no event is built and no cue plays, but the hub still follows the system. True at first.
    void setNotificationsEnabled(bool enabled);
    // Plays the low-battery cue, when the settings ask for it and the service is enabled, just before
    // the warning goes out. None at first.
    void setSoundService(std::shared_ptr<SystemSoundService> soundService);

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::power(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    // While running and the change notifications are unavailable, asking retries them first.
    SourceCapabilities capabilities() const override;
    // Never fails.
    void start() override;
    void stop() noexcept override;

private:
    void refresh(PowerReadingKind kind);
    void recoverAfterWake();
    // (Re)installs the client's change notifications, then reads into the hub and the baseline without
    // any comparison.
    void installAndTakeBaseline() const;
    std::optional<PowerContent::ChangeKind> chosenChange(const PowerReading& before, const PowerReading& reading) const;
    HUDEvent makeEvent(PowerContent::ChangeKind change, const PowerReading& reading) const;

    TimeSource& clock_;
    SystemStatusHub& hub_;
    PowerClient& client_;
    SleepWakeClient& sleepWake_;
    SourceEventStream stream_;
    BatteryNotificationSettings notificationSettings_;
    bool notificationsEnabled_ = true;
    std::shared_ptr<SystemSoundService> soundService_;
    bool enabled_ = false;
    // Asking for the capabilities retries the notifications, which takes a fresh baseline.
    mutable std::optional<PowerReading> previous_;
    mutable bool changeNotificationsUnavailable_ = false;
    Subscription changes_;
    Subscription wakes_;
    ThreadAffinity affinity_{"PowerSource"};
};

}  // namespace nimbrel
