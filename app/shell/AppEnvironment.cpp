// Construction of the composition root, in the order the components depend on each other.
#include "app/shell/AppEnvironment.h"

#include <utility>

#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

namespace {

// The router's policy before the settings are loaded: the built-in configuration, with the kinds the
// running system announces itself under the default alert profile.
PresentationPolicy initialRouterPolicy(int macOSMajorVersion) {
    PresentationPolicy policy = PresentationPolicy::defaultPolicy();
    policy.suppressedKinds = SystemTransientPresentationPolicy::suppressedKinds(macOSMajorVersion, SystemIntegrationSettings{});
    return policy;
}

}  // namespace

std::shared_ptr<AppEnvironment> AppEnvironment::create(AppEnvironmentPlatform platform) {
    return std::make_shared<AppEnvironment>(Passkey(), std::move(platform));
}

// Members are built in declaration order: the dispatcher, the router, the store, the settings store
// (which loads the settings now), the design models, then the timer file.
AppEnvironment::AppEnvironment(Passkey, AppEnvironmentPlatform platform)
    : platform_(std::move(platform)),
      dispatcher_(*platform_.workspace),
      // Built here with the dispatcher: the system-control service with its audio-routing and Wi-Fi
      // backends, the hot-key and login-item services, the release checker and installer, the
      // alert-sound player and the analytics sink.
      macOSMajorVersion_(platform_.systemAppearance->operatingSystemVersion().major),
      // Built here, before the router: the haptics and feedback-sound services.
      eventRouter_(std::make_shared<EventRouter>(*platform_.timeSource, *platform_.mainExecutor,
                                                 initialRouterPolicy(macOSMajorVersion_))),
      router_(eventRouter_, *platform_.mainExecutor),
      store_(HUDStore::create(router_, *platform_.timeSource, *platform_.mainExecutor)),
      settings_(SettingsStore::create(platform_.storageDirectory, *platform_.settingsSaveClock, *platform_.wallClock,
                                      platform_.files)),
      appearance_(*platform_.systemAppearance),
      navigation_(),
      // Built here, after the navigation model: the system-status hub.
      preferences_(),
      notificationPause_(*platform_.timeSource),
      // Built here, after the notification pause: the source coordinator over the router.
      // The timer file's folder is created now, before any countdown runs.
      timerPersistence_(platform_.storageDirectory, platform_.files) {
    // Built here, in this order, once their features exist:
    //  - the timer source over the time source and timerPersistence_, with its hub;
    //  - the media, calendar and to-do sources; the file shelf (8 items) and the clipboard history
    //    (12 entries); the volume, power, connectivity, Bluetooth audio and Focus sources over the
    //    time source and the system-status hub;
    //  - the notification service and the permission centre over it;
    //  - the installation advisor (0.9 s presentation delay, 0.25 s retry delay, 8 retries);
    //  - the overlay coordinator over the store, appearance, dispatcher, the hubs, navigation, the
    //    system-status hub and preferences;
    //  - the lock-screen widget controller with its private-space manager and its own continuous clock.
}

AppEnvironment::~AppEnvironment() = default;

void AppEnvironment::rebuildIsland() {
    // The overlay coordinator rebuilds one island panel per chosen display here (after taking the
    // display settings and size scale and the frontmost application) and activates the store, or
    // deactivates it when no display shows the island. Until panels exist, the island counts as shown
    // on one display.
    store_->apply(HUDInput::activate());
}

}  // namespace nimbrel
