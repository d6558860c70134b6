#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/ProgramLocation.h"
#include "core/concurrency/Executor.h"
#include "core/time/TimeSource.h"
#include "core/time/WallClock.h"
#include "platform/AccessibilityAnnouncer.h"
#include "platform/AudioOutputClient.h"
#include "platform/ClipboardWriter.h"
#include "platform/DisplayNotchClient.h"
#include "platform/FileSystemClient.h"
#include "platform/FocusStatusClient.h"
#include "platform/FocusStoreClient.h"
#include "platform/NetworkPathClient.h"
#include "platform/OverlayPanelClient.h"
#include "platform/PointerClient.h"
#include "platform/PowerClient.h"
#include "platform/ScrollDeviceClient.h"
#include "platform/SleepWakeClient.h"
#include "platform/SoundCueClient.h"
#include "platform/SystemAppearanceClient.h"
#include "platform/WorkspaceClient.h"
#include "platform/WorkspaceEventsClient.h"
#include "platform/mpris/MediaPlayerBackend.h"

namespace nimbrel {

// What the composition root takes from the platform: its clocks, its main executor, its folder and the
// clients of the system. The program builds the real ones (ProductionPlatform); tests hand in a manual
// clock, a hand-run executor, a temporary folder and fakes.
struct AppEnvironmentPlatform {
    // The program's monotonic clock; every component that measures time shares it. Its sleepers must
    // wake on the main executor's thread.
    std::shared_ptr<TimeSource> timeSource;
    // The system's continuous clock, which the settings store's save debounce sleeps on.
    std::shared_ptr<TimeSource> settingsSaveClock;
    // The date and time of day; every component that names or shows them reads this one.
    std::shared_ptr<WallClock> wallClock;
    // Runs the main thread's work; also the router's serial executor.
    std::shared_ptr<Executor> mainExecutor;
    // The application's folder ("settings.json", "timer.json").
    std::filesystem::path storageDirectory;
    std::shared_ptr<FileSystemClient> files;
    std::shared_ptr<SystemAppearanceClient> systemAppearance;
    std::shared_ptr<ClipboardWriter> clipboard;
    // Opens links and other applications.
    std::shared_ptr<WorkspaceClient> workspace;
    // The computer's wake from sleep: the one signal of it every component (and workspace client) follows.
    // Declared before the workspace events, which follow it and so must go first.
    std::shared_ptr<SleepWakeClient> sleepWake;
    // The application in front, wakes from sleep and the session's changes.
    std::shared_ptr<WorkspaceEventsClient> workspaceEvents;
    // The desktop's public Focus status, and where the Focus store's files lie.
    std::shared_ptr<FocusStatusClient> focusStatus;
    std::shared_ptr<FocusStoreClient> focusStore;
    // The power sources and Low Power Mode.
    std::shared_ptr<PowerClient> power;
    // The network path.
    std::shared_ptr<NetworkPathClient> networkPath;
    // Follows and drives the default audio output; `audioOutputBackend` names it for the diagnostics
    // report.
    std::shared_ptr<AudioOutputClient> audioOutput;
    std::string audioOutputBackend;
    // The music players: the session bus's, or the engine of each simulated player's runner; its name is
    // the diagnostics report's.
    MediaPlayerBackend mediaPlayers;
    // Plays the alert cues.
    std::shared_ptr<SoundCueClient> soundCues;
    // The island's panels, the pointer everywhere on screen, the workspace's events (the application in
    // front, the desktop shown, the session, wakes), the camera housings of the displays, the scrolling
    // devices (absent where they cannot be described) and the announcer of assistive technologies.
    std::shared_ptr<OverlayPanelClient> overlayPanels;
    std::shared_ptr<PointerClient> pointer;
    std::shared_ptr<DisplayNotchClient> displayNotches;
    std::shared_ptr<ScrollDeviceClient> scrollDevices;
    std::shared_ptr<AccessibilityAnnouncer> announcer;
    // Where the program itself lies: an installed bundle or a bare executable.
    ProgramLocation programLocation;
    // The launch asked for safe mode (the "--safe-mode" argument or the Alt key held at launch).
    bool safeModeRequested = false;
};

}  // namespace nimbrel
