#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/ActionTargets.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDActionDescriptor.h"
#include "core/events/MediaProviderID.h"
#include "core/settings/SettingsTab.h"

namespace nimbrel {

class HUDStore;
class WorkspaceClient;

// The one place through which the island's buttons and commands change the system: it performs an
// action by calling the component that owns the matter, or opens another application or a link. It
// keeps no component alive: every reference is weak and an action whose component is gone, or whose
// callback is not installed, does nothing. Created once by the composition root; the wiring installs
// the references and callbacks. Main thread only (its operations check so in debug builds).
class ActionDispatcher {
public:
    using Callback = std::function<void()>;

    // Applications and links are opened through `workspace`, which outlives the dispatcher.
    explicit ActionDispatcher(WorkspaceClient& workspace);

    // --- Installed by the wiring ------------------------------------------------------------------------

    std::weak_ptr<HUDStore> store;
    std::weak_ptr<TimerActionTarget> timerSource;
    std::weak_ptr<MediaActionTarget> mediaSource;
    std::weak_ptr<VolumeActionTarget> volumeSource;
    std::weak_ptr<SystemControlsTarget> systemControls;

    // Whether timer actions may run at all (not in safe mode); a timer action also needs the source.
    std::function<bool()> timerActionsAllowed = [] { return true; };
    Callback openSettings;
    std::function<void(SettingsTab)> openSettingsTab;
    std::function<void(const std::string& taskID)> taskCompleter;
    Callback openTasksApp;
    Callback openCalendarApp;

    // Not used by the dispatcher itself: the calendar, to-do and permission views call them directly.
    Callback requestCalendarAccessHandler;
    Callback clearCalendarMutationStateHandler;
    Callback refreshThingsHandler;
    Callback openSystemSettingsHandler;

    // --- Operations ---------------------------------------------------------------------------------------

    // Performs the descriptor's kind; its id and isPrimary play no part. Never fails.
    void perform(const HUDActionDescriptor& action);

    // Opens the application when the system knows it; otherwise nothing.
    void openApplication(const std::string& bundleIdentifier);
    // Close the island and show the settings window on the sources tab.
    void openSourcesSettings();
    void openMediaSettings() { openSourcesSettings(); }
    // Opens the player, then closes the island; with the player not installed, opens the sources
    // settings instead.
    void openMusicPlayer(MediaProviderID provider);
    // Re-reads the audio outputs and then the Wi-Fi power state, when the system-control service runs.
    void refreshSystemControls();

    static constexpr const char* tasksBundleIdentifier = "com.culturedcode.ThingsMac";
    static constexpr const char* calendarBundleIdentifier = "com.apple.iCal";
    static constexpr const char* musicBundleIdentifier = "com.apple.Music";
    static constexpr const char* spotifyBundleIdentifier = "com.spotify.client";

private:
    void collapseIsland();
    void performTimerAction(const std::function<void(TimerActionTarget&)>& action);
    void performMediaAction(const MediaAction& action);
    void performVolumeAction(const std::function<void(VolumeActionTarget&)>& action);
    void joinMeeting(const std::string& urlString);
    // The opener when installed, otherwise the application.
    void callOrOpenApplication(const Callback& opener, const std::string& bundleIdentifier);

    WorkspaceClient& workspace_;
    ThreadAffinity affinity_{"ActionDispatcher"};
};

}  // namespace nimbrel
