/*
 * Takes one snapshot of the running program for the tray menu, reading plain values from the
 * environment and the rest from components looked up in its registry, where a component that is
 * not registered leaves its fields at their defaults.
 */
#include "app/tray/StatusMenuGathering.h"

#include "app/design/NotificationPauseModel.h"
#include "app/hotkey/HotKeyService.h"
#include "app/shell/AppEnvironment.h"
#include "app/tray/StatusItemUpdates.h"

namespace nimbrel {

StatusMenuInputs gatherStatusMenuInputs(AppEnvironment& root) {
    StatusMenuInputs inputs{
        .hudRuntimeEnabled = root.hudRuntimeEnabled().value(),
        .islandIsOpen = root.store().mode().value().isOpen(),
        .hotkey = std::nullopt,
        .updates = std::nullopt,
        .timerActionsAvailable = root.timerActionsAvailable(),
        .timerSourceOff = !root.settings().document().sources.timerEnabled,
        .safeMode = root.safeMode().value(),
    };
    // The key the desktop gave the program, not the one the settings ask for: another client may hold that.
    if (const auto hotKeys = root.registry().lookup<HotKeyService>()) {
        inputs.hotkey = hotKeys->current();
    }
    // The flag and the minutes are set together, so without a running pause the minutes stay 0 and
    // the pause item shows its plain title.
    if (const auto pause = root.registry().lookup<NotificationPauseModel>(); pause && pause->isPaused()) {
        inputs.notificationsPaused = true;
        inputs.pauseRemainingMinutes = pause->remainingMinutes();
    }
    if (const auto updates = root.registry().lookup<StatusItemUpdates>()) {
        inputs.updates = updates->menuInputs();
    }
    return inputs;
}

}  // namespace nimbrel
