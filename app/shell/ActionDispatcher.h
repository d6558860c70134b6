#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "app/shell/ActionTargets.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDActionDescriptor.h"
#include "core/events/MediaProviderID.h"
#include "core/settings/SettingsTab.h"
#include "core/settings/SourceSettings.h"

namespace nimbrel {

class ComponentRegistry;
class WorkspaceClient;

// The one place through which the island's buttons and commands change the system: it performs an
// action by calling the component that owns the matter, or opens another application or a link. It
// finds each owner in the root's registry when it acts (the HUD store and the targets of
// ActionTargets.h) and keeps none alive: an action whose owner is absent or gone does nothing. Created
// once by the composition root. Main thread only (its operations check so in debug builds).
class ActionDispatcher {
public:
    // Applications and links are opened through `workspace`; the owners are looked up in `owners`.
    // Both outlive the dispatcher.
    ActionDispatcher(WorkspaceClient& workspace, const ComponentRegistry& owners);

    // --- Operations ---------------------------------------------------------------------------------------

    // Performs the descriptor's kind; its id and isPrimary play no part. Never fails.
    void perform(const HUDActionDescriptor& action);

    // Opens the application when the system knows it; otherwise nothing, and false.
    bool openApplication(const std::string& applicationID);
    // Opens the desktop's calendar application, its default application for "text/calendar"; a notice
    // in the log and false when there is none, so that the button pressed can say so.
    bool openCalendar();
    // Opens the to-do application: through the to-do source where there is one, else the known
    // application; a notice in the log (once a run) and false when there is none, so that the button
    // pressed can say so.
    bool openTasks();
    // Closes the island and shows the settings window on the tab, or on the tab it shows when there is none.
    void showSettings(std::optional<SettingsTab> tab);
    // Close the island and show the settings window on the sources tab.
    void openSourcesSettings();
    void openMediaSettings() { openSourcesSettings(); }
    // Closes the island and shows the settings window on the sources tab, at the switch of this field.
    void openSourceSwitch(bool SourceSettings::*field);
    // Brings the player forward or starts it, through the media source, then closes the island; with a
    // player that neither runs nor can be started, opens the sources settings at its switch instead.
    void openMusicPlayer(MediaProviderID provider);
    // Re-reads the audio outputs and then the Wi-Fi power state, when the system-control service runs.
    void refreshSystemControls();

    // For the calendar, to-do and permission views, which call them directly.
    void requestCalendarAccess();
    // The event form's new event: `answer` gets the event made or the error once the store has answered;
    // `calendarUnavailable` at once, without touching the calendar, unless it accepts events now.
    void createCalendarEvent(const CalendarDraft& draft,
                             std::function<void(std::variant<CalendarContent, CalendarMutationError>)> answer);
    void clearCalendarMutationState();
    void refreshTasks();
    void openSystemSettings();
    // Whether the desktop has a settings application to open; buttons that would open it show only then.
    bool canOpenSystemSettings() const;

    static constexpr const char* toDoApplicationID = "org.gnome.Todo";
    // The content type whose default application the desktop opens as its calendar.
    static constexpr const char* calendarContentType = "text/calendar";

private:
    void collapseIsland();
    void performTimerAction(const std::function<void(TimerActionTarget&)>& action);
    void performMediaAction(const MediaAction& action);
    void performVolumeAction(const std::function<void(VolumeActionTarget&)>& action);
    // Calls the action on the owner of type Target, when there is one.
    template <typename Target>
    void performOn(const std::function<void(Target&)>& action);
    void joinMeeting(const std::string& urlString);

    WorkspaceClient& workspace_;
    const ComponentRegistry& owners_;
    ThreadAffinity affinity_{"ActionDispatcher"};
    bool toldNoTasksApplication_ = false;
};

}  // namespace nimbrel
