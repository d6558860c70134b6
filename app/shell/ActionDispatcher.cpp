#include "app/shell/ActionDispatcher.h"

#include <cmath>

#include "app/shell/ActionURLPolicy.h"
#include "app/shell/AppLogger.h"
#include "app/shell/HUDStore.h"
#include "platform/WorkspaceClient.h"

namespace nimbrel {

ActionDispatcher::ActionDispatcher(WorkspaceClient& workspace) : workspace_(workspace) {}

void ActionDispatcher::perform(const HUDActionDescriptor& action) {
    affinity_.check();
    const HUDActionKind& kind = action.kind;
    using Case = HUDActionKind::Case;
    switch (kind.kind()) {
        case Case::dismiss:
            if (const auto hud = store.lock()) {
                hud->dismissActiveEvent();
            }
            return;
        case Case::openSettings:
            collapseIsland();
            if (openSettings) {
                openSettings();
            }
            return;
        case Case::openUpdates:
            collapseIsland();
            if (openSettingsTab) {
                openSettingsTab(SettingsTab::updates);
            }
            return;
        case Case::timerStart:
            performTimerAction([total = *kind.duration()](TimerActionTarget& timer) { timer.startTimer(total); });
            return;
        case Case::timerPause:
            performTimerAction([](TimerActionTarget& timer) { timer.pauseTimer(); });
            return;
        case Case::timerResume:
            performTimerAction([](TimerActionTarget& timer) { timer.resumeTimer(); });
            return;
        case Case::timerCancel:
            performTimerAction([](TimerActionTarget& timer) { timer.cancelTimer(); });
            return;
        case Case::timerExtend:
            performTimerAction([amount = *kind.duration()](TimerActionTarget& timer) { timer.extendTimer(amount); });
            return;
        case Case::mediaPlayPause:
            performMediaAction(MediaAction::playPause());
            return;
        case Case::mediaNextTrack:
            performMediaAction(MediaAction::nextTrack());
            return;
        case Case::mediaPreviousTrack:
            performMediaAction(MediaAction::previousTrack());
            return;
        case Case::mediaSeek:
            performMediaAction(MediaAction::seek(*kind.seconds()));
            return;
        case Case::mediaOpenApp:
            performMediaAction(MediaAction::openApp());
            return;
        case Case::mediaToggleShuffle:
            if (const auto media = mediaSource.lock()) {
                if (const auto shuffle = media->shuffleEnabled()) {
                    media->perform(MediaAction::setShuffle(!*shuffle));
                }
            }
            return;
        case Case::mediaToggleFavorite:
            if (const auto media = mediaSource.lock()) {
                media->toggleFavorite();
            }
            return;
        case Case::volumeSet:
            if (const double level = *kind.level(); std::isfinite(level)) {
                performVolumeAction([level](VolumeActionTarget& volume) { volume.setVolume(level); });
            }
            return;
        case Case::volumeToggleMute:
            performVolumeAction([](VolumeActionTarget& volume) { volume.toggleMute(); });
            return;
        case Case::joinMeeting:
            joinMeeting(*kind.urlString());
            return;
        case Case::completeTask:
            if (taskCompleter) {
                taskCompleter(*kind.taskID());
            }
            return;
        case Case::openTasks:
            callOrOpenApplication(openTasksApp, tasksBundleIdentifier);
            return;
        case Case::openCalendar:
            callOrOpenApplication(openCalendarApp, calendarBundleIdentifier);
            return;
    }
}

void ActionDispatcher::openApplication(const std::string& bundleIdentifier) {
    affinity_.check();
    if (workspace_.isApplicationInstalled(bundleIdentifier)) {
        workspace_.openApplication(bundleIdentifier);
    }
}

void ActionDispatcher::callOrOpenApplication(const Callback& opener, const std::string& bundleIdentifier) {
    if (opener) {
        opener();
    } else {
        openApplication(bundleIdentifier);
    }
}

void ActionDispatcher::openSourcesSettings() {
    affinity_.check();
    collapseIsland();
    if (openSettingsTab) {
        openSettingsTab(SettingsTab::sources);
    }
}

void ActionDispatcher::openMusicPlayer(MediaProviderID provider) {
    affinity_.check();
    const std::string bundleIdentifier =
        provider == MediaProviderID::appleMusic ? musicBundleIdentifier : spotifyBundleIdentifier;
    if (!workspace_.isApplicationInstalled(bundleIdentifier)) {
        openSourcesSettings();
        return;
    }
    openApplication(bundleIdentifier);
    collapseIsland();
}

void ActionDispatcher::refreshSystemControls() {
    affinity_.check();
    const auto service = systemControls.lock();
    if (!service || !service->isStarted()) {
        return;
    }
    const auto generation = service->lifecycleGeneration();
    std::weak_ptr<SystemControlsTarget> weakService = service;
    service->refreshAudio(generation, true, false, [weakService, generation] {
        if (const auto refreshed = weakService.lock()) {
            refreshed->refreshWiFi(generation, true, false, [] {});
        }
    });
}

void ActionDispatcher::collapseIsland() {
    if (const auto hud = store.lock()) {
        hud->apply(HUDInput::collapseRequested());
    }
}

void ActionDispatcher::performTimerAction(const std::function<void(TimerActionTarget&)>& action) {
    if (!timerActionsAllowed || !timerActionsAllowed()) {
        return;
    }
    if (const auto timer = timerSource.lock()) {
        action(*timer);
    }
}

void ActionDispatcher::performMediaAction(const MediaAction& action) {
    if (const auto media = mediaSource.lock()) {
        media->perform(action);
    }
}

void ActionDispatcher::performVolumeAction(const std::function<void(VolumeActionTarget&)>& action) {
    const auto volume = volumeSource.lock();
    if (volume && volume->isEnabled() && volume->lastOutputIsAvailable() == true) {
        action(*volume);
    }
}

void ActionDispatcher::joinMeeting(const std::string& urlString) {
    const auto url = ActionURLPolicy::meetingURL(urlString);
    if (!url) {
        AppLogger::app().notice("joinMeeting rejected invalid URL");
        return;
    }
    workspace_.openURL(url->text);
}

}  // namespace nimbrel
