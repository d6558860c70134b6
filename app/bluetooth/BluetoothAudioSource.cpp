/*
 * Follows Bluetooth audio devices through the client's connection callbacks, the audio route
 * monitor and a periodic reconciliation, and publishes the result to the status hub. start puts a
 * baseline of connected devices in place before it listens for connections, then begins the route
 * monitor and the watches; stop undoes this and leaves the hub at disabled. If the connection
 * listener cannot be registered the source still runs, and the watch tries again each period.
 * Callbacks and tasks hold the source weakly, and isRunning_ decides whether late ones still act.
 * State is handled on the main executor, to which route reports are posted.
 */
#include "app/bluetooth/BluetoothAudioSource.h"

#include <algorithm>
#include <utility>

#include <QString>

#include "platform/AppLogger.h"

namespace nimbrel {

namespace {

QString text(std::string_view value) {
    // The length is passed along because a string_view need not end with a zero.
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

std::shared_ptr<BluetoothAudioSource> BluetoothAudioSource::create(
    TimeSource& clock, std::shared_ptr<SystemStatusHub> hub, std::shared_ptr<BluetoothClient> client,
    std::shared_ptr<AudioRouteMonitor> routeMonitor, std::shared_ptr<SleepWakeClient> wakes, Executor& mainExecutor) {
    // make_shared has to call the constructor itself, so create supplies the Passkey that it asks
    // for.
    return std::make_shared<BluetoothAudioSource>(Passkey(), clock, std::move(hub), std::move(client),
                                                  std::move(routeMonitor), std::move(wakes), mainExecutor);
}

BluetoothAudioSource::BluetoothAudioSource(Passkey, TimeSource& clock, std::shared_ptr<SystemStatusHub> hub,
                                           std::shared_ptr<BluetoothClient> client,
                                           std::shared_ptr<AudioRouteMonitor> routeMonitor,
                                           std::shared_ptr<SleepWakeClient> wakes, Executor& mainExecutor)
    : clock_(clock),
      hub_(std::move(hub)),
      client_(std::move(client)),
      routeMonitor_(std::move(routeMonitor)),
      wakes_(std::move(wakes)),
      mainExecutor_(mainExecutor),
      stream_(mainExecutor, streamCapacity) {}

BluetoothAudioSource::~BluetoothAudioSource() {
    // The monitor is shared and may outlive the source, so it is stopped here too, even if stop
    // was never called.
    if (routeMonitor_) {
        routeMonitor_->stop();
    }
}

void BluetoothAudioSource::setNotificationSettings(const BluetoothNotificationSettings& settings) {
    affinity_.check();
    notificationSettings_ = settings;
}

void BluetoothAudioSource::setNotificationsEnabled(bool enabled) {
    affinity_.check();
    notificationsEnabled_ = enabled;
}

void BluetoothAudioSource::setSoundService(std::shared_ptr<SystemSoundPlaying> soundService) {
    affinity_.check();
    soundService_ = std::move(soundService);
}

BluetoothAuthorizationState BluetoothAudioSource::authorization() const {
    return authorizationState(client_->authorizationRaw());
}

std::optional<BluetoothAuthorizationState> BluetoothAudioSource::serviceAuthorization() const {
    // No value means that the service is not running, which callers can so tell apart from a
    // refused permission.
    if (!client_->serviceRuns()) {
        return std::nullopt;
    }
    return authorization();
}

bool BluetoothAudioSource::isAuthorized() const {
    return authorization() == BluetoothAuthorizationState::authorized;
}

std::shared_ptr<SourceEventStream::Stream> BluetoothAudioSource::events() {
    affinity_.check();
    return stream_.open();
}

// Besides answering, this publishes the current status to the hub when the source runs. The checks
// go from the most basic obstacle on, and the first that applies gives the answer.
SourceCapabilities BluetoothAudioSource::capabilities() const {
    affinity_.check();
    const auto report = [this](CapabilityState state, std::optional<std::string> detail) {
        return SourceCapabilities{.sourceID = id(), .state = state, .detail = std::move(detail)};
    };
    if (!isRunning_) {
        return report(CapabilityState::disabled, std::nullopt);
    }
    refreshSystemStatus();
    if (!isAuthorized()) {
        return report(CapabilityState::needsPermission, "Bluetooth permission required");
    }
    if (!client_->hostControllerAvailable()) {
        return report(CapabilityState::unsupported, "Bluetooth host unavailable");
    }
    // Route events change only the wording of the detail, not the state reported.
    const bool routeEvents = routeMonitor_ && routeMonitor_->routeEventsAvailable();
    // Reported as failed although reconciliation goes on, since connections are then noticed only
    // at the next pass.
    if (connectNotificationsUnavailable_) {
        return report(CapabilityState::failed,
                      routeEvents ? "Bluetooth connect notifications unavailable; audio routes and reconciliation only"
                                  : "Bluetooth connect notifications unavailable; reconciliation only");
    }
    return report(CapabilityState::active,
                  routeEvents ? "Bluetooth connection + audio route events; battery best-effort"
                              : "Bluetooth connection events; audio route events unavailable; battery best-effort");
}

void BluetoothAudioSource::refreshSystemStatus() const {
    // Without this check a late call would overwrite the disabled phase that stop has published.
    if (!isRunning_) {
        return;
    }
    if (!client_->hostControllerAvailable()) {
        hub_->setBluetooth({.phase = SystemSourcePhase::unavailable});
        return;
    }
    if (!isAuthorized()) {
        hub_->setBluetooth({.phase = SystemSourcePhase::needsPermission});
        return;
    }
    std::vector<BluetoothAudioContent> rows;
    for (const BluetoothDevice& device : connectedAudioDevices()) {
        rows.push_back(systemProjection(device));
    }
    // Stable, so that equal names keep the order they were gathered in.
    std::stable_sort(rows.begin(), rows.end(), [](const BluetoothAudioContent& a, const BluetoothAudioContent& b) {
        // Case is folded first, so that names differing only in case compare equal and fall back
        // on the stable order.
        return QString::localeAwareCompare(text(a.deviceName).toCaseFolded(), text(b.deviceName).toCaseFolded()) < 0;
    });
    // Having no devices is a phase of its own, distinct from loading and from the unavailable
    // ones.
    if (rows.empty()) {
        hub_->setBluetooth({.phase = SystemSourcePhase::empty, .value = std::move(rows)});
    } else {
        hub_->setBluetooth({.phase = SystemSourcePhase::ready, .value = std::move(rows)});
    }
}

void BluetoothAudioSource::start() {
    affinity_.check();
    if (isRunning_) {
        return;
    }
    // Set before the rest, because refreshSystemStatus returns at once while it is false.
    isRunning_ = true;
    readiness_.update(true, connectNotificationsUnavailable_);
    hub_->setBluetooth({.phase = SystemSourcePhase::loading});
    // Noted before the state is observed, so that a first change with the same authorization is
    // not taken for a new grant.
    authorizationSeen_ = authorization();
    const WeakReference<BluetoothAudioSource> weak = lifetime_.weak();
    stateObservation_ = client_->observeState([weak] {
        if (const auto source = weak.get()) {
            source->handleStateChange();
        }
    });
    // The baseline comes before the listener, so that a connection callback finds the devices
    // already connected on record.
    establishQuietConnectionBaseline(connectedAudioDevices());
    registerForConnectNotifications(false);
    AppLogger::sources().info(QStringLiteral("bluetooth source started; baselineAudioDevices=%1 authorization=%2")
                                  .arg(knownConnectedDevices_.size())
                                  .arg(text(authorizationText(authorization()))));
    startRouteMonitor();
    connectionWatchTask_ = spawn(connectionWatch(weak, clock_));
    if (wakes_) {
        wakeObservation_ = wakes_->observeWakes([weak] {
            if (const auto source = weak.get()) {
                source->recoverAfterWake();
            }
        });
    }
    // Replaces the loading phase set above with the real one, now that the baseline stands.
    refreshSystemStatus();
    batteryWatchTask_ = spawn(batteryWatch(weak, clock_));
}

// There is no check for a running source: a call on a stopped one goes through the same steps
// again, publishes disabled and closes the stream.
void BluetoothAudioSource::stop() noexcept {
    affinity_.check();
    // Cleared first, so that callbacks arriving during the teardown return at their own check.
    isRunning_ = false;
    readiness_.update(false, connectNotificationsUnavailable_);
    ++transientWorkGeneration_;
    connectNotificationsUnavailable_ = false;
    readiness_.update(false, false);
    // Published after isRunning_ is cleared, so no later refresh can replace it.
    hub_->setBluetooth({.phase = SystemSourcePhase::disabled});
    if (routeMonitor_) {
        routeMonitor_->stop();
    }
    // What was known of routes and devices is forgotten, so the next start builds its picture from
    // nothing.
    currentAudioRoute_.reset();
    knownBluetoothAudioOutputs_.clear();
    connectionWatchTask_ = TaskHandle();
    quietBaselineExpiryTask_ = TaskHandle();
    quietBaselineKeys_.clear();
    connectNotification_.reset();
    stateObservation_ = Subscription();
    knownConnectedDevices_.clear();
    eventGate_ = BluetoothConnectionEventGate();
    lowBatteryWarned_.clear();
    cancelAllConnectionBatteryRetries();
    cancelAllDeferredConnectionProbes();
    batteryWatchTask_ = TaskHandle();
    wakeObservation_ = Subscription();
    stream_.close();
    AppLogger::sources().info(QStringLiteral("bluetooth source stopped"));
}

void BluetoothAudioSource::registerForConnectNotifications(bool isRecovery) {
    // An existing registration is kept. Whoever wants a new one, as after a wake, has to reset it
    // first.
    if (connectNotification_) {
        return;
    }
    const WeakReference<BluetoothAudioSource> weak = lifetime_.weak();
    // Wraps a member function into a callback that looks the source up at each call and does
    // nothing once it is gone. The four handlers share one signature, so one wrapper serves them.
    const auto forward = [weak](void (BluetoothAudioSource::*handler)(const BluetoothDevice&)) {
        return [weak, handler](const BluetoothDevice& device) {
            if (const auto source = weak.get()) {
                ((*source).*handler)(device);
            }
        };
    };
    connectNotification_ = client_->observeConnections({
        .onConnect = forward(&BluetoothAudioSource::handleDeviceConnected),
        .onDisconnect = forward(&BluetoothAudioSource::handleDeviceDisconnected),
        .onNameResolved = forward(&BluetoothAudioSource::handleRemoteNameResolved),
        .onBatteryChanged = forward(&BluetoothAudioSource::handleBatteryChanged),
    });
    // An empty result is the client's way of saying that registration failed. It is only recorded
    // and logged here; connectionWatch makes the next attempt.
    connectNotificationsUnavailable_ = !connectNotification_.has_value();
    readiness_.update(isRunning_, connectNotificationsUnavailable_);
    if (connectNotificationsUnavailable_) {
        AppLogger::sources().error(
            QStringLiteral("bluetooth connect listener registration failed; repair loop will retry"));
    } else if (isRecovery) {
        AppLogger::sources().info(QStringLiteral("bluetooth connect listener registration recovered"));
    }
}

void BluetoothAudioSource::startRouteMonitor() {
    if (!routeMonitor_) {
        return;
    }
    const WeakReference<BluetoothAudioSource> weak = lifetime_.weak();
    // Copied out as a pointer, so that the callbacks can post without touching the source, which
    // may be gone by then. The executor therefore has to outlive the monitor's callbacks.
    Executor* executor = &mainExecutor_;
    routeMonitor_->start(
        [weak, executor](AudioRouteSnapshot route, bool isInitial) {
            // The snapshot moves into the posted closure, which owns it until it runs, and the
            // source is looked up only there, on the main executor.
            executor->post([weak, route = std::move(route), isInitial] {
                if (const auto source = weak.get()) {
                    source->handleAudioRoute(route, isInitial);
                }
            });
        },
        [weak, executor](std::vector<AudioRouteSnapshot> outputs, bool isInitial) {
            executor->post([weak, outputs = std::move(outputs), isInitial] {
                if (const auto source = weak.get()) {
                    source->handleBluetoothAudioOutputs(outputs, isInitial);
                }
            });
        });
}

void BluetoothAudioSource::handleStateChange() {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    const BluetoothAuthorizationState current = authorization();
    // True only on the change to authorized. When the state is reported again with the same
    // authorization, authorizationSeen_ already equals it and nothing is reconciled.
    const bool granted = current == BluetoothAuthorizationState::authorized && authorizationSeen_ != current;
    authorizationSeen_ = current;
    AppLogger::sources().info(QStringLiteral("bluetooth manager state changed; host=%1 authorization=%2")
                                  .arg(client_->hostControllerAvailable() ? "available" : "unavailable")
                                  .arg(text(authorizationText(current))));
    refreshSystemStatus();
    if (!granted) {
        return;
    }
    // Access just granted: the devices connected meanwhile are recorded, not announced.
    reconcileConnectedDevices(false);
    // Tries a failed registration again at once instead of waiting for the watch. isRunning_ is
    // asked again in case the source was stopped during the reconciliation.
    if (isRunning_ && connectNotificationsUnavailable_) {
        establishQuietConnectionBaseline(connectedAudioDevices());
        registerForConnectNotifications(true);
    }
}

// Static, with a weak reference, so that a sleeping watch does not keep the source alive. The
// source is looked up after each sleep and let go before the next, and the loop ends when it is
// gone or stopped.
Task BluetoothAudioSource::connectionWatch(WeakReference<BluetoothAudioSource> owner, TimeSource& clock) {
    for (;;) {
        co_await clock.sleepFor(connectionWatchPeriod);
        const auto source = owner.get();
        if (!source || !source->isRunning_) {
            co_return;
        }
        // Passes true, where the paths after a grant and after a wake pass false to record devices
        // without announcing them.
        source->reconcileConnectedDevices(true);
        if (source->isRunning_ && source->connectNotificationsUnavailable_) {
            // The baseline is renewed before each new attempt, in the same order as in start.
            source->establishQuietConnectionBaseline(source->connectedAudioDevices());
            source->registerForConnectNotifications(true);
        }
    }
}

void BluetoothAudioSource::recoverAfterWake() {
    affinity_.check();
    if (!isRunning_) {
        return;
    }
    // Probes and battery retries begun before the sleep are called off before the connections are
    // looked at anew.
    ++transientWorkGeneration_;
    cancelAllDeferredConnectionProbes();
    cancelAllConnectionBatteryRetries();
    startRouteMonitor();
    // The old registration is dropped even if it seemed to work; otherwise
    // registerForConnectNotifications would return early and keep it.
    connectNotification_.reset();
    // Counts as unavailable until the registration below succeeds and clears the flag.
    connectNotificationsUnavailable_ = true;
    readiness_.update(isRunning_, true);
    // Devices that came or went during the sleep are taken in quietly before the listener is back.
    reconcileConnectedDevices(false);
    establishQuietConnectionBaseline(connectedAudioDevices());
    registerForConnectNotifications(true);
    refreshSystemStatus();
    AppLogger::sources().info(QStringLiteral("bluetooth source reconciled after wake; connectNotificationsAvailable=%1")
                                  .arg(connectNotificationsUnavailable_ ? "false" : "true"));
}

}  // namespace nimbrel
