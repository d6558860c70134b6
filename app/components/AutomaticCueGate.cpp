/*
 * Works out one open-or-closed answer from a settings document and the program's state, and hands
 * it to a callback. An applied document and a change of the notification pause both end in the
 * same computation.
 */
#include "app/components/AutomaticCueGate.h"

#include <utility>

#include "app/design/NotificationPauseModel.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

AutomaticCueGate::AutomaticCueGate(AppEnvironment& root, HUDKind kind, bool SourceSettings::*sourceSwitch,
                                   std::function<void(bool open)> apply)
    : root_(root), kind_(kind), sourceSwitch_(sourceSwitch), apply_(std::move(apply)) {}

void AutomaticCueGate::followNotificationPause() {
    // Without a pause model nothing is observed, and later pause changes do not move the gate.
    if (const auto pause = root_.registry().lookup<NotificationPauseModel>()) {
        pauseChanges_ = pause->addChangeObserver([this] {
            // A pause change during shutdown must not open a gate that was already closed.
            if (!root_.isShuttingDown()) {
                apply(root_.settings().document());
            }
        });
    }
}

void AutomaticCueGate::apply(const SettingsSchema& document) {
    apply_(SystemTransientPresentationPolicy::allowsAutomaticCue(
        kind_, document.sources.*sourceSwitch_, root_.islandNotificationsPaused(), root_.isShuttingDown(),
        root_.desktopShowsVolumePopup(), document.notifications.systemIntegration));
}

}  // namespace nimbrel
