#pragma once

#include <array>

#include "app/shell/ComponentID.h"

namespace nimbrel::ComponentOrders {

// The order of each phase of the composition root, as data. The root walks a phase's order and calls
// each component that exists; the root's own steps (see ComponentID) stand where they act. Building
// follows the order of ComponentID itself. A component that takes part in a phase is named in its
// order; one that does not is left out.

// The callbacks between the components, installed by start() before anything starts. Observers that
// components add to one list (the store's presentation checks, mode observers, user expansions) are
// called in this order.
inline constexpr std::array wiringOrder{
    ComponentID::updateInstaller,            // its UI check, and a settings flush before installing
    ComponentID::updateAnnouncement,         // made now; its presentation check and mode observers come first
    ComponentID::notificationPauseHandling,  // a pause change: cue gates, dismissal, router policy, offer again
    ComponentID::presentationCheck,          // the root's presentation check on the store
    ComponentID::sourceCoordinator,          // its presentation filter
    ComponentID::navigation,                 // a user expansion with an event shows the Now page
    ComponentID::haptics,                    // expansion and hover feedback
    ComponentID::fileShelfHub,               // outbound drags and the open panel
    ComponentID::hotKeyService,              // the hot key, and the focus given back afterwards
    ComponentID::timerCompletion,            // made now, with its system and island posters
    ComponentID::settings,                   // every stored edit reaches applySettings
    ComponentID::volumeSource,               // the sources register with the coordinator in this order,
    ComponentID::powerSource,                // each installing its own callbacks at the same time
    ComponentID::connectivitySource,
    ComponentID::timerSource,
    ComponentID::mediaSource,
    ComponentID::bluetoothAudioSource,
    ComponentID::calendarSource,
    ComponentID::toDoSource,
    ComponentID::focusSource,
    ComponentID::permissionCenter,  // calendar access and status changes
    ComponentID::lockScreenWidget,  // its Lock Screen settings pane
};

// start(), after safe mode is decided, the wiring is installed and the loaded settings are applied.
inline constexpr std::array startOrder{
    ComponentID::systemControls,  // queued behind the first frame, unless in safe mode
    ComponentID::store,           // reads the router's output
    ComponentID::overlayCoordinator,
    ComponentID::lockScreenWidget,
    ComponentID::permissionCenter,
    ComponentID::notificationService,  // foreground handling
    ComponentID::statusItem,           // made and installed
    ComponentID::safeModeNotice,
    ComponentID::welcomeWindow,  // the first-run setup, when due
    ComponentID::installationAdvisor,
    ComponentID::updateChecker,  // its found-update callback, then the release-check loop
    ComponentID::startedNotice,
};

// shutdown(), after the root is marked as shutting down.
inline constexpr std::array shutdownOrder{
    ComponentID::notificationPause,
    ComponentID::timerCompletion,      // stopped, and its presentation gate cleared
    ComponentID::notificationService,  // foreground handling
    ComponentID::systemControls,       // also when it never started
    ComponentID::powerSource,          // the alert cues are silenced,
    ComponentID::bluetoothAudioSource,
    ComponentID::focusSource,
    ComponentID::calendarSource,             // and the calendar's cues stopped
    ComponentID::routerPolicy,               // the router is left with the island off
    ComponentID::expensiveSettingsSchedule,  // the pending expensive stage is cancelled
    ComponentID::updateChecker,              // the release-check loop, its callback and any check end
    ComponentID::updateInstaller,
    ComponentID::updateAnnouncement,
    ComponentID::installationAdvisor,
    ComponentID::settingsWindow,  // the frame of a window that shows is kept
    ComponentID::settings,        // no more edits reach the root; the document is saved now
    ComponentID::hotKeyService,
    ComponentID::overlayCoordinator,
    ComponentID::lockScreenWidget,
    ComponentID::permissionCenter,
    ComponentID::clipboardHistoryHub,  // stopped and cleared
    ComponentID::appearance,
    ComponentID::store,
    ComponentID::statusItem,         // its tray item removed
    ComponentID::mediaSource,        // the players' script threads quiet, the cover-art decoding joined
    ComponentID::toDoSource,         // the to-do application's script thread quiet
    ComponentID::sourceCoordinator,  // every source asked to stop
};

// The immediate settings stage (applySettings), at start and at every stored edit.
inline constexpr std::array immediateSettingsOrder{
    ComponentID::sourceCoordinator,  // the wanted notification sources
    ComponentID::routerPolicy,       // a new policy when its inputs changed
    ComponentID::store,
    ComponentID::preferences,
    ComponentID::powerSource,  // notification settings, then each one's automatic-cue gate
    ComponentID::bluetoothAudioSource,
    ComponentID::focusSource,
    ComponentID::appearance,
    ComponentID::haptics,
    ComponentID::feedbackSounds,
    ComponentID::fileShelfHub,
    ComponentID::clipboardHistoryHub,  // off in safe mode
    ComponentID::mediaSource,          // activity settings and the enabled players
    ComponentID::calendarSource,       // automatic-cue gate, whether cues are allowed, activity settings
    ComponentID::lockScreenWidget,
    ComponentID::launchAtLogin,
    ComponentID::expensiveSettingsSchedule,  // at once the first time, later after the quiet period
};

// The expensive settings stage, each component acting only on what changed since its last run.
inline constexpr std::array expensiveSettingsOrder{
    ComponentID::calendarSource,      // look-ahead, lead time and excluded calendars, on every run
    ComponentID::hotKeyService,       // when the hot key changed or the last registration failed
    ComponentID::overlayCoordinator,  // when the displays or the size scale changed
    ComponentID::focusSource,         // the Focus store's documents written before the source reads them
    ComponentID::sourceCoordinator,   // the running sources, when their switches changed; never in safe mode
};

}  // namespace nimbrel::ComponentOrders
