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
    };
    // Without a release check there is nothing to check.
    if (!inputs.updates) {
        return state;
    }
    if (inputs.updates->installerIsBusy) {
        state.updateTitle = StatusMenuText{"Show update window", {}, {}};
        state.tooltipKept = true;
    } else if (inputs.updates->knownUpdateVersion) {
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
