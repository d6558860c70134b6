#pragma once

#include <functional>

#include "app/shell/AppEnvironment.h"
#include "core/concurrency/Subscription.h"
#include "core/events/HUDKind.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// The gate of one source's automatic alert cues: open while the source's switch is on, island
// notifications are not paused, the program is not shutting down and the kind is not left to the
// system. A component applies it with every immediate settings stage, follows the notification pause
// from wiring on, and closes it at shutdown; `apply` hands each answer to the source.
class AutomaticCueGate {
public:
    AutomaticCueGate(AppEnvironment& root, HUDKind kind, bool SourceSettings::*sourceSwitch,
                     std::function<void(bool open)> apply);

    // Applies the gate again at every change of the notification pause, until shutdown begins.
    void followNotificationPause();
    void apply(const SettingsSchema& document);
    void close() { apply_(false); }

private:
    AppEnvironment& root_;
    HUDKind kind_;
    bool SourceSettings::*sourceSwitch_;
    std::function<void(bool open)> apply_;
    Subscription pauseChanges_;
};

}  // namespace nimbrel
