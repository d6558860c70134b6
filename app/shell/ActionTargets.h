#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/calendar/CalendarDraft.h"
#include "core/calendar/CalendarMutationError.h"
#include "core/events/CalendarContent.h"
#include "core/events/MediaAction.h"
#include "core/events/MediaProviderID.h"
#include "core/settings/SettingsTab.h"
#include "core/time/Duration.h"

namespace nimbrel {

// What the action dispatcher asks of the components that own the island's actions. The component that
// owns a matter provides its target in the root's registry under the interface's type; the dispatcher
// looks it up at each action, so it keeps none alive, and an action whose target is absent does
// nothing. All of them are used on the main thread.

// The countdown timer source.
class TimerActionTarget {
public:
    virtual ~TimerActionTarget() = default;
    // Timer actions may run now (the timer source switched on and running, not in safe mode, not
    // shutting down); when not, every timer action does nothing.
    virtual bool actionsAvailable() const = 0;
    virtual void startTimer(Duration total) = 0;
    virtual void pauseTimer() = 0;
    virtual void resumeTimer() = 0;
    virtual void cancelTimer() = 0;
    virtual void extendTimer(Duration amount) = 0;
};

// The media source.
class MediaActionTarget {
public:
    virtual ~MediaActionTarget() = default;
    // Starts the command on the current player; its outcome shows on the media hub.
    virtual void perform(const MediaAction& action) = 0;
    virtual void toggleFavorite() = 0;
    // The shuffle state of the track the media hub shows: nothing when it shows none or the player
    // has not reported it.
    virtual std::optional<bool> shuffleEnabled() const = 0;
    // Whether the player runs or can be started.
    virtual bool canOpenPlayer(MediaProviderID player) const = 0;
    // Brings the player forward, or starts it.
    virtual void openPlayer(MediaProviderID player) = 0;
};

// The volume source and its audio output client.
class VolumeActionTarget {
public:
    virtual ~VolumeActionTarget() = default;
    // The source is running.
    virtual bool isEnabled() const = 0;
    // Whether the last output device state seen is available; nothing before any state was seen.
    virtual std::optional<bool> lastOutputIsAvailable() const = 0;
    // The client limits the level to 0...1.
    virtual void setVolume(double level) = 0;
    virtual void toggleMute() = 0;
};

// The system-control service behind the System page.
class SystemControlsTarget {
public:
    virtual ~SystemControlsTarget() = default;
    virtual bool isStarted() const = 0;
    virtual std::uint64_t lifecycleGeneration() const = 0;
    // Re-read and publish the audio outputs (or the Wi-Fi power state); `done` runs on the main thread
    // when the refresh has finished, whatever its outcome.
    virtual void refreshAudio(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                              std::function<void()> done) = 0;
    virtual void refreshWiFi(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                             std::function<void()> done) = 0;
};

// The settings window.
class SettingsWindowTarget {
public:
    virtual ~SettingsWindowTarget() = default;
    // Shows the window on the tab, or on the tab it shows when there is none.
    virtual void showSettings(std::optional<SettingsTab> tab) = 0;
    // Shows the window on the tab, scrolled to the control of that object name with the keyboard focus on it
    // (on the tab alone when its pane has no such control).
    virtual void showSetting(SettingsTab tab, const std::string& control) = 0;
};

// The to-do source.
class ToDoActionTarget {
public:
    virtual ~ToDoActionTarget() = default;
    virtual void completeTask(const std::string& taskID) = 0;
    // Opens the to-do application's Today list; false when there is no application to open.
    virtual bool openTasksApp() = 0;
    // Reloads the to-do list with a loading indicator.
    virtual void refreshTasks() = 0;
};

// The calendar source.
class CalendarActionTarget {
public:
    virtual ~CalendarActionTarget() = default;
    // Whether events may be created now: the calendar source is switched on in the settings, the run is
    // not in safe mode and the program is not shutting down.
    virtual bool acceptsEvents() const = 0;
    // Writes a new event into the calendar store and hands `answer` the event made or the error (see
    // CalendarSource::createEvent), once the store has answered.
    virtual void createEvent(const CalendarDraft& draft,
                             std::function<void(std::variant<CalendarContent, CalendarMutationError>)> answer) = 0;
    // Resets the state of the last calendar event creation.
    virtual void clearMutationState() = 0;
};

// The permission centre.
class PermissionCenterTarget {
public:
    virtual ~PermissionCenterTarget() = default;
    // Asks the user for calendar access.
    virtual void requestCalendarAccess() = 0;
    virtual void openSystemSettings() = 0;
    // Whether the desktop has a settings application to open.
    virtual bool canOpenSystemSettings() const = 0;
};

}  // namespace nimbrel
