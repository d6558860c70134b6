/*
 * Turns a button's action into a call on the component responsible for it. perform switches on the
 * kind and passes the work to small helpers, which look the owner up at that moment and, for the
 * timer and the volume, first ask whether it can act; without a ready owner nothing happens.
 * Applications and links go through the workspace client. Paths to the program's own settings
 * window collapse the island first. Apart from the flag for a notice already logged, no state is
 * changed here between calls.
 */
#include "app/shell/ActionDispatcher.h"

#include <cmath>
#include <utility>

#include "app/shell/ActionURLPolicy.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "core/settings/SourceSwitchKey.h"
#include "platform/AppLogger.h"
#include "platform/workspace/WorkspaceClient.h"

namespace nimbrel {

ActionDispatcher::ActionDispatcher(WorkspaceClient& workspace, const ComponentRegistry& owners)
    : workspace_(workspace), owners_(owners) {}

// A kind must carry the payload of its case, such as a duration for timerStart and timerExtend,
// because it is unwrapped here directly. The answers of openTasks and openCalendar are dropped;
// callers that need them call those methods themselves.
void ActionDispatcher::perform(const HUDActionDescriptor& action) {
    affinity_.check();
    const HUDActionKind& kind = action.kind;
    using Case = HUDActionKind::Case;
    switch (kind.kind()) {
    case Case::dismiss:
        performOn<HUDStore>([](HUDStore& store) { store.dismissActiveEvent(); });
        return;
    case Case::openSettings:
        showSettings(std::nullopt);
        return;
    case Case::openUpdates:
        showSettings(SettingsTab::updates);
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
        performOn<MediaActionTarget>([](MediaActionTarget& media) {
            // The new state is the opposite of the reported one, so shuffle on sends
            // setShuffle(false). With no reported state there is nothing to invert, and no command
            // is sent.
            if (const auto shuffle = media.shuffleEnabled()) {
                media.perform(MediaAction::setShuffle(!*shuffle));
            }
        });
        return;
    case Case::mediaToggleFavorite:
        performOn<MediaActionTarget>([](MediaActionTarget& media) { media.toggleFavorite(); });
        return;
    case Case::volumeSet:
        // NaN and infinities stop here, as they are no usable level. A finite value outside the
        // range, such as 1.4, is passed on, and limiting it is left to the volume target.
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
        performOn<ToDoActionTarget>([id = *kind.taskID()](ToDoActionTarget& toDo) { toDo.completeTask(id); });
        return;
    case Case::openTasks:
        openTasks();
        return;
    case Case::openCalendar:
        openCalendar();
        return;
    }
}

// True means that the application was known and asked to open, not that it has started.
bool ActionDispatcher::openApplication(const std::string& applicationID) {
    affinity_.check();
    if (!workspace_.isApplicationInstalled(applicationID)) return false;
    workspace_.openApplication(applicationID);
    return true;
}

bool ActionDispatcher::openCalendar() {
    affinity_.check();
    if (!workspace_.openDefaultApplication(calendarContentType)) {
        AppLogger::app().notice("openCalendar found no calendar application");
        return false;
    }
    return true;
}

bool ActionDispatcher::openTasks() {
    affinity_.check();
    const auto toDo = owners_.lookup<ToDoActionTarget>();
    // Where a to-do target exists its answer is final: when it returns false, the known
    // application is not tried as a second choice.
    const bool opened = toDo ? toDo->openTasksApp() : openApplication(toDoApplicationID);
    // The order of the tests matters: a success never reaches the exchange and leaves the flag
    // alone. The first failure gets false back, sets the flag and logs; later failures get true
    // and stay silent.
    if (!opened && !std::exchange(toldNoTasksApplication_, true)) {
        AppLogger::app().notice("openTasks found no application for task lists");
    }
    return opened;
}

void ActionDispatcher::openSourcesSettings() {
    affinity_.check();
    showSettings(SettingsTab::sources);
}

// The island closes before the settings window is asked to open.
void ActionDispatcher::openSourceSwitch(bool SourceSettings::*field) {
    affinity_.check();
    collapseIsland();
    performOn<SettingsWindowTarget>([key = sourceSwitchKey(field)](SettingsWindowTarget& window) {
        window.showSetting(SettingsTab::sources, key);
    });
}

// A missing media source is treated like a player that cannot be opened. A provider other than
// otherPlayers leads to the spotifyEnabled switch, so a new provider with its own switch needs a
// case here.
void ActionDispatcher::openMusicPlayer(MediaProviderID provider) {
    affinity_.check();
    const auto media = owners_.lookup<MediaActionTarget>();
    if (!media || !media->canOpenPlayer(provider)) {
        openSourceSwitch(provider == MediaProviderID::otherPlayers ? &SourceSettings::otherPlayersEnabled
                                                                   : &SourceSettings::spotifyEnabled);
        return;
    }
    media->openPlayer(provider);
    collapseIsland();
}

void ActionDispatcher::refreshSystemControls() {
    affinity_.check();
    const auto service = owners_.lookup<SystemControlsTarget>();
    if (!service || !service->isStarted()) {
        return;
    }
    // Both refreshes carry the generation read here, so a service restarted in between can tell
    // that the Wi-Fi request belongs to its earlier run. The callback holds the service weakly: a
    // pending refresh does not keep it alive, and the second step is skipped once it is gone.
    const auto generation = service->lifecycleGeneration();
    std::weak_ptr<SystemControlsTarget> weakService = service;
    service->refreshAudio(generation, true, false, [weakService, generation] {
        if (const auto refreshed = weakService.lock()) {
            refreshed->refreshWiFi(generation, true, false, [] {});
        }
    });
}

void ActionDispatcher::requestCalendarAccess() {
    affinity_.check();
    performOn<PermissionCenterTarget>([](PermissionCenterTarget& permissions) { permissions.requestCalendarAccess(); });
}

// The refusal calls `answer` before this method returns, so a caller must be ready for it by then.
// Otherwise `answer` is moved to the calendar and not used here again.
void ActionDispatcher::createCalendarEvent(
    const CalendarDraft& draft, std::function<void(std::variant<CalendarContent, CalendarMutationError>)> answer) {
    affinity_.check();
    const auto calendar = owners_.lookup<CalendarActionTarget>();
    if (!calendar || !calendar->acceptsEvents()) {
        answer(CalendarMutationError::calendarUnavailable);
        return;
    }
    calendar->createEvent(draft, std::move(answer));
}

void ActionDispatcher::clearCalendarMutationState() {
    affinity_.check();
    performOn<CalendarActionTarget>([](CalendarActionTarget& calendar) { calendar.clearMutationState(); });
}

void ActionDispatcher::refreshTasks() {
    affinity_.check();
    performOn<ToDoActionTarget>([](ToDoActionTarget& toDo) { toDo.refreshTasks(); });
}

void ActionDispatcher::openSystemSettings() {
    affinity_.check();
    performOn<PermissionCenterTarget>([](PermissionCenterTarget& permissions) { permissions.openSystemSettings(); });
}

bool ActionDispatcher::canOpenSystemSettings() const {
    affinity_.check();
    const auto permissions = owners_.lookup<PermissionCenterTarget>();
    return permissions && permissions->canOpenSystemSettings();
}

void ActionDispatcher::collapseIsland() {
    performOn<HUDStore>([](HUDStore& store) { store.apply(HUDInput::collapseRequested()); });
}

// The island closes before the settings window is asked to open.
void ActionDispatcher::showSettings(std::optional<SettingsTab> tab) {
    collapseIsland();
    performOn<SettingsWindowTarget>([tab](SettingsWindowTarget& window) { window.showSettings(tab); });
}

template <typename Target>
void ActionDispatcher::performOn(const std::function<void(Target&)>& action) {
    // The pointer from the lookup is held until the action returns. The callback runs within this
    // call, which is why performMediaAction may capture its argument by reference.
    if (const auto target = owners_.lookup<Target>()) {
        action(*target);
    }
}

void ActionDispatcher::performTimerAction(const std::function<void(TimerActionTarget&)>& action) {
    const auto timer = owners_.lookup<TimerActionTarget>();
    if (timer && timer->actionsAvailable()) {
        action(*timer);
    }
}

void ActionDispatcher::performMediaAction(const MediaAction& action) {
    performOn<MediaActionTarget>([&action](MediaActionTarget& media) { media.perform(action); });
}

void ActionDispatcher::performVolumeAction(const std::function<void(VolumeActionTarget&)>& action) {
    const auto volume = owners_.lookup<VolumeActionTarget>();
    // Comparing with true matters because the value is optional: before any output state was seen
    // it is empty, which counts as unavailable, so mute and level changes are dropped.
    if (volume && volume->isEnabled() && volume->lastOutputIsAvailable() == true) {
        action(*volume);
    }
}

// What is opened is the text of the URL the policy returned, not the string passed in. The notice
// about a rejected one leaves the string out of the log.
void ActionDispatcher::joinMeeting(const std::string& urlString) {
    const auto url = ActionURLPolicy::meetingURL(urlString);
    if (!url) {
        AppLogger::app().notice("joinMeeting rejected invalid URL");
        return;
    }
    workspace_.openURL(url->text);
}

}  // namespace nimbrel
