#include "app/tray/StatusMenuGathering.h"

#include "app/design/NotificationPauseModel.h"
#include "app/shell/AppEnvironment.h"
#include "app/tray/StatusItemUpdates.h"

namespace nimbrel {

StatusMenuInputs gatherStatusMenuInputs(AppEnvironment& root) {
    StatusMenuInputs inputs{
        .hudRuntimeEnabled = root.hudRuntimeEnabled().value(),
        .islandIsOpen = root.store().mode().value().isOpen(),
        .hotkey = root.settings().document().general.hotkey,
        .updates = std::nullopt,
    };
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
