#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/bluetooth/BluetoothSourceReadinessState.h"
#include "app/services/SystemSoundPlaying.h"
#include "app/sources/SystemStatusHub.h"
#include "core/bluetooth/AudioRouteSnapshot.h"
#include "core/bluetooth/BluetoothAudioEvidence.h"
#include "core/bluetooth/BluetoothAuthorizationState.h"
#include "core/bluetooth/BluetoothConnectionEventGate.h"
#include "core/bluetooth/BluetoothDevice.h"
#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDSource.h"
#include "core/settings/NotificationSettings.h"
#include "core/time/TimeSource.h"
#include "platform/bluetooth/AudioRouteMonitor.h"
#include "platform/bluetooth/BluetoothClient.h"
#include "platform/power/SleepWakeClient.h"

namespace nimbrel {

// The content source of Bluetooth audio devices. It announces headsets and speakers connecting and
// disconnecting (kind audioActivity, key "bluetooth." + the gate's identity), keeps the hub's Bluetooth
// list current and warns once per connection when a device's battery runs low ("bluetooth.low." + its
// address). It hears of connections from the Bluetooth client, from the audio route monitor's default
// output and Bluetooth outputs, and from a reconciliation against the connected devices every 10 s;
// every candidate passes the event gate, which tells news from repeats. Devices already connected at a
// start or a wake form a quiet baseline and are not announced.
//
// Main thread only. The client calls it there; the route monitor's callbacks hop there first. Its tasks
// (baseline expiry, connection watch, deferred probes, battery retries and watch) hold it weakly and
// sleep on the time source; the short-lived ones drop their work when a stop or a wake moved on.
class BluetoothAudioSource final : public HUDSource {
    class Passkey {
        friend class BluetoothAudioSource;
        explicit Passkey() = default;
    };

public:
    static constexpr std::size_t streamCapacity = 8;
    static constexpr Duration quietBaselineLifetime = Duration::seconds(5);
    static constexpr Duration connectionWatchPeriod = Duration::seconds(10);
    static constexpr Duration batteryWatchPeriod = Duration::seconds(300);
    // Measured from the moment each run was scheduled.
    static constexpr Duration deferredConnectionProbeOffsets[] = {
        Duration::milliseconds(250), Duration::milliseconds(800), Duration::milliseconds(1600),
        Duration::milliseconds(3000), Duration::milliseconds(5200)};
    static constexpr Duration connectionBatteryRetryOffsets[] = {Duration::milliseconds(700),
                                                                 Duration::milliseconds(1600)};
    // The name of a device or output that gave none; the views translate it.
    static constexpr const char* fallbackDeviceName = "Bluetooth audio";

    // `clock` stamps the events and paces the tasks; the stream's consumer and the route monitor's reports
    // run on `mainExecutor`. Both outlive the source. Without a route monitor the source rests on the
    // client and the reconciliation.
    static std::shared_ptr<BluetoothAudioSource> create(TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                                        std::shared_ptr<BluetoothClient> client,
                                                        std::shared_ptr<AudioRouteMonitor> routeMonitor,
                                                        std::shared_ptr<SleepWakeClient> wakes, Executor& mainExecutor);
    BluetoothAudioSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                         std::shared_ptr<BluetoothClient> client, std::shared_ptr<AudioRouteMonitor> routeMonitor,
                         std::shared_ptr<SleepWakeClient> wakes, Executor& mainExecutor);
    ~BluetoothAudioSource() override;

    // Read at each decision; the section's defaults until the settings are applied.
    void setNotificationSettings(const BluetoothNotificationSettings& settings);
    // While false, events are recorded by the gate but not yielded, and no cue plays. True at first.
    void setNotificationsEnabled(bool enabled);
    // Plays the low-battery cue; none at first.
    void setSoundService(std::shared_ptr<SystemSoundPlaying> soundService);

    const BluetoothSourceReadinessState& readinessState() const { return readiness_; }
    BluetoothAuthorizationState authorization() const;
    // The authorization, nothing while the computer's Bluetooth service does not run: there is nothing to
    // be allowed or denied then.
    std::optional<BluetoothAuthorizationState> serviceAuthorization() const;

    // --- HUDSource ---------------------------------------------------------------------------------------
    const SourceID& id() const override { return SourceID::bluetoothAudio(); }
    std::shared_ptr<SourceEventStream::Stream> events() override;
    SourceCapabilities capabilities() const override;
    // Never fails.
    void start() override;
    void stop() noexcept override;

    // --- Signals (main thread) ---------------------------------------------------------------------------
    void handleDeviceConnected(const BluetoothDevice& device);
    void handleDeviceDisconnected(const BluetoothDevice& device);
    // A device under a deferred probe reported its name.
    void handleRemoteNameResolved(const BluetoothDevice& device);
    // A device's battery level changed: the list shows it now, not at the next battery watch.
    void handleBatteryChanged(const BluetoothDevice& device);
    void handleAudioRoute(const AudioRouteSnapshot& route, bool isInitial);
    void handleBluetoothAudioOutputs(const std::vector<AudioRouteSnapshot>& outputs, bool isInitial);
    // The host or the access changed: the list follows; a grant of access records what is connected.
    void handleStateChange();
    void reconcileConnectedDevices(bool emitChanges);
    void recoverAfterWake();
    // One pass of the battery watch.
    void checkLowBattery();

private:
    // A connected device as the source recorded it.
    struct ConnectionSnapshot {
        std::string address;
        std::string deviceName;
        std::string symbolName;
        BluetoothBatteryLevels battery;
    };

    bool isAuthorized() const;
    void refreshSystemStatus() const;
    std::vector<BluetoothDevice> connectedDevices() const;
    std::vector<BluetoothDevice> connectedAudioDevices() const;
    BluetoothAudioEvidence audioEvidence(const BluetoothDevice& device) const;
    BluetoothBatteryLevels batteryLevels(const std::string& address) const;
    ConnectionSnapshot snapshot(const BluetoothDevice& device) const;
    BluetoothAudioContent systemProjection(const BluetoothDevice& device) const;
    std::vector<AudioRouteSnapshot> routeCandidates() const;
    // The trimmed, non-empty UIDs of the route candidates whose name has this key.
    std::set<std::string> routeUIDsNamed(const std::string& key) const;
    // Likewise of the route candidates that carry the device's address.
    std::set<std::string> routeUIDsAddressing(const BluetoothDevice& device) const;
    std::optional<BluetoothDevice> matchingConnectedDevice(const AudioRouteSnapshot& route) const;
    // The outputs that are the device's without doubt: those that carry its address, whatever their name,
    // and the one output named as the device alone is named.
    std::set<std::string> unambiguousCorrelatedRouteUIDs(const BluetoothDevice& device) const;

    void registerForConnectNotifications(bool isRecovery);
    void startRouteMonitor();
    void establishQuietConnectionBaseline(const std::vector<BluetoothDevice>& devices);
    bool consumeQuietConnectionBaseline(const BluetoothDevice& device);
    void recordSilently(const BluetoothConnectionIdentity& identity, const BluetoothBatteryLevels& battery,
                        MonotonicInstant now);
    void forgetDeparted(const std::string& address);

    BluetoothConnectionIdentity connectionIdentity(const BluetoothDevice& device,
                                                   const std::set<std::string>& additionalRouteUIDs) const;
    BluetoothAudioContent connectedContent(const BluetoothDevice& device) const;
    void acceptDeviceConnection(const BluetoothDevice& device, const char* origin, BluetoothAudioEvidence evidence,
                                const std::set<std::string>& correlatedRouteUIDs);
    void emitConnectionEvent(const BluetoothAudioContent& content, const BluetoothConnectionIdentity& identity,
                             const char* origin);
    void submit(HUDEvent event);

    void scheduleDeferredConnectionProbe(const BluetoothDevice& device);
    void endDeferredProbe(std::uint64_t sessionToken);
    void cancelAllDeferredConnectionProbes();
    void scheduleConnectionBatteryRetries(const BluetoothDevice& device, const std::string& address,
                                          const BluetoothBatteryLevels& initialBattery);
    void finishConnectionBatteryRetries(const std::string& address, std::uint64_t revision);
    void cancelConnectionBatteryRetries(const std::string& address);
    void cancelAllConnectionBatteryRetries();

    static Task quietBaselineExpiry(WeakReference<BluetoothAudioSource> owner, TimeSource& clock,
                                    MonotonicInstant deadline);
    static Task connectionWatch(WeakReference<BluetoothAudioSource> owner, TimeSource& clock);
    static Task batteryWatch(WeakReference<BluetoothAudioSource> owner, TimeSource& clock);
    static Task deferredProbe(WeakReference<BluetoothAudioSource> owner, TimeSource& clock, std::uint64_t sessionToken,
                              MonotonicInstant start, std::uint64_t generation);
    static Task batteryRetries(WeakReference<BluetoothAudioSource> owner, TimeSource& clock, BluetoothDevice device,
                               std::string address, std::uint64_t revision, MonotonicInstant start,
                               std::uint64_t generation, BluetoothBatteryLevels announced);

    TimeSource& clock_;
    std::shared_ptr<SystemStatusHub> hub_;
    std::shared_ptr<BluetoothClient> client_;
    std::shared_ptr<AudioRouteMonitor> routeMonitor_;
    std::shared_ptr<SleepWakeClient> wakes_;
    Executor& mainExecutor_;
    SourceEventStream stream_;
    BluetoothNotificationSettings notificationSettings_;
    bool notificationsEnabled_ = true;
    std::shared_ptr<SystemSoundPlaying> soundService_;
    BluetoothSourceReadinessState readiness_;
    bool isRunning_ = false;
    bool connectNotificationsUnavailable_ = false;
    // The access the last state change found, so that a grant is told from other changes.
    BluetoothAuthorizationState authorizationSeen_ = BluetoothAuthorizationState::notDetermined;
    std::optional<Subscription> connectNotification_;
    Subscription stateObservation_;
    Subscription wakeObservation_;
    std::optional<AudioRouteSnapshot> currentAudioRoute_;
    std::vector<AudioRouteSnapshot> knownBluetoothAudioOutputs_;
    std::map<std::string, ConnectionSnapshot> knownConnectedDevices_;
    BluetoothConnectionEventGate eventGate_;
    // Raised by stop and wake recovery: short-lived work of an older generation does nothing.
    std::uint64_t transientWorkGeneration_ = 0;
    std::set<std::string> lowBatteryWarned_;
    std::map<std::string, TaskHandle> connectionBatteryRetryTasks_;
    std::map<std::string, std::uint64_t> connectionBatteryRetryRevisions_;
    std::uint64_t nextConnectionBatteryRetryRevision_ = 0;
    TaskHandle batteryWatchTask_;
    TaskHandle connectionWatchTask_;
    std::map<std::uint64_t, TaskHandle> deferredConnectionProbeTasks_;
    std::set<std::string> quietBaselineKeys_;
    TaskHandle quietBaselineExpiryTask_;
    ThreadAffinity affinity_{"BluetoothAudioSource"};
    LifetimeGuard<BluetoothAudioSource> lifetime_{this, "BluetoothAudioSource"};
};

}  // namespace nimbrel
