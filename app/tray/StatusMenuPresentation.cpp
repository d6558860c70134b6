/*
 * Turns the gathered inputs into the texts and switches of the tray menu, with no access to the
 * program itself. The result starts as the ordinary menu; the timer note and the update item are
 * then adjusted, each by the first case that applies. Texts stay as string table keys with their
 * arguments beside them, so the lookup can happen later.
 */
#include "app/tray/StatusMenuPresentation.h"

#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {

StatusMenuState StatusMenuPresentation::state(const StatusMenuInputs& inputs) {
    StatusMenuState state{
        .toggleTitle = {inputs.hudRuntimeEnabled ? "Turn Island Off" : "Turn Island On", {}, {}},
        .showTitle = {inputs.islandIsOpen ? "Hide Island" : "Show Island", {}, {}},
        .showShortcut = inputs.hotkey ? HotKeyFormatting::shownName(*inputs.hotkey) : std::nullopt,
        .pauseTitle = inputs.notificationsPaused
                          ? StatusMenuText{"Notifications paused · %d min", inputs.pauseRemainingMinutes, {}}
                          : StatusMenuText{"Pause island notifications", {}, {}},
        .resumeVisible = inputs.notificationsPaused,
        .updateEnabled = inputs.updates && inputs.updates->canCheckForUpdates,
        .updateTitle = {"Check for Updates…", {}, {}},
        .tooltipKept = false,
        .tooltipDetail = std::nullopt,
        .timersEnabled = inputs.timerActionsAvailable,
        .timerNote = std::nullopt,
        .timerSwitchOffered = false,
    };
    // A source switched off is said first: safe mode passes, the switch stays until it is turned on.
    if (!inputs.timerActionsAvailable && inputs.timerSourceOff) {
        state.timerNote = StatusMenuText{"Timer source is off", {}, {}};
        state.timerSwitchOffered = true;
    } else if (!inputs.timerActionsAvailable && inputs.safeMode) {
        state.timerNote = StatusMenuText{"Sources are paused in safe mode", {}, {}};
    }
    // Without a release check there is nothing to check.
    if (!inputs.updates) {
        // The update item is already disabled here, because updateEnabled needs the update inputs
        // to be present.
        return state;
    }
    // A busy installer wins over a known version: with both, the item reads "Show update window"
    // and no tooltip detail is set.
    if (inputs.updates->installerIsBusy) {
        state.updateTitle = StatusMenuText{"Show update window", {}, {}};
        state.tooltipKept = true;
    } else if (inputs.updates->knownUpdateVersion) {
        // For "2.4 (118)" the key "Update to %@…" travels with "2.4 (118)" as its argument, and
        // the tooltip detail carries the same version.
        state.updateTitle = updateTitle(*inputs.updates->knownUpdateVersion);
        state.tooltipDetail = updateTooltipDetail(*inputs.updates->knownUpdateVersion);
    }
    return state;
}

StatusMenuText StatusMenuPresentation::updateTitle(const std::string& version) {
    return {"Update to %@…", {}, version};
}

StatusMenuText StatusMenuPresentation::updateTooltipDetail(const std::string& version) {
    return {"Version %@ is available", {}, version};
}

}  // namespace nimbrel
