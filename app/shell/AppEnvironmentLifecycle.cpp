// Start-up and shutdown of the composition root, each in its fixed order.
#include <QString>

#include "app/shell/AppEnvironment.h"
#include "app/shell/AppLogger.h"
#include "app/shell/BrandConfig.h"

namespace nimbrel {

void AppEnvironment::start() {
    affinity_.check();
    safeMode_.set(platform_.safeModeRequested);
    wire();
    applySettings(document());
    // Unless in safe mode, the system-control service starts here.
    store_->startConsuming();
    // Started here, in this order: the overlay coordinator, the lock-screen widget controller, the
    // permission centre and the notification service's foreground handling. Then the menu-bar item
    // is created and installed.
    if (safeMode_.value()) {
        AppLogger::app().notice(QStringLiteral("safe mode: sources disabled for this run"));
    }
    // The welcome window is shown here, 0.7 s after start, when firstRunSetupIsDue(); its dismissal
    // calls recordWelcomeShown() and its get-started button opens the Sources settings. Then the
    // installation advisor starts, and the release checker gets its found-update callback and its
    // loop (first check 60 s after start, then at the delay the checker gives).
    AppLogger::app().info(QStringLiteral("started (bundle: %1)").arg(QString::fromUtf8(BrandConfig::bundleIdentifier.data(), static_cast<qsizetype>(BrandConfig::bundleIdentifier.size()))));
}

void AppEnvironment::shutdown() {
    affinity_.check();
    isShuttingDown_ = true;
    notificationPause_.stop();
    // Stopped here, in this order: the timer-completion coordinator (and its presentation gate is
    // cleared), the notification service's foreground handling and the system-control service; then
    // the power, Bluetooth audio, Focus and calendar sources' alert cues are silenced and the
    // calendar's cues stopped.

    // The router is left with the island off, under a revision that overtakes any pending hand-over.
    pendingRouterPolicyTask_.cancel();
    ++routerPolicyRevision_;
    PresentationPolicy finalPolicy = PresentationPolicy::defaultPolicy();
    finalPolicy.hudEnabled = false;
    spawn(handOverPolicy(router_, std::move(finalPolicy), routerPolicyRevision_)).detach();

    pendingExpensiveSettingsTask_.cancel();
    // The release-check loop is cancelled here; then the release checker loses its callback and
    // cancels its check, the installer stops, the release announcement is stopped and dropped, and
    // the installation advisor stops.

    settings_->setOnChange({});
    settings_->flush();
    // The hot key is unregistered here; then the overlay coordinator, the lock-screen widget
    // controller and the permission centre stop, and the clipboard history is stopped and cleared.
    appearance_.stop();
    store_->stop();
    // The menu-bar item is removed here, and the source coordinator is asked to stop every source.
}

}  // namespace nimbrel
