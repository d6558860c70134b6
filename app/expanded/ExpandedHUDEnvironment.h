#pragma once

#include <functional>
#include <optional>

#include "app/expanded/LiveActivityGathering.h"
#include "app/expanded/ModuleViewEnvironment.h"
#include "core/concurrency/ObservableReader.h"
#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class CalendarHub;
class ClipboardHistoryHub;
class FileShelfHub;
class Executor;
class FrameClock;
class HUDNavigationModel;
class HUDPreferencesModel;
class HUDStore;
class MediaHub;
class SystemControlService;
class SystemStatusHub;
class ToDoHub;
class TimeSource;
class TimerHub;
class WallClock;

// The shared models the expanded island reads and writes, which the island surface hands it. Each
// outlives the view. The hubs of later subsystems join here as they come; until then (and while one is
// absent) the view's gathering reads them as empty (NowPageGathering, LiveActivityGathering).
struct ExpandedHUDEnvironment {
    HUDStore& store;
    const AppearanceModel& appearance;
    ActionDispatcher& dispatcher;
    HUDNavigationModel& navigation;
    FrameClock& frames;
    // The program's continuous clock (the pager's wheel cool-down, the media card's motion and feedback
    // delay, the duo card's refresh), the wall clock (the strip's times, the calendar's now) and the main
    // executor the clock's waits continue on.
    TimeSource& continuousClock;
    const WallClock& wallClock;
    Executor& mainExecutor;
    // Absent, the module views show everything the preferences could hide.
    const HUDPreferencesModel* preferences = nullptr;
    // Absent, nothing plays.
    const MediaHub* mediaHub = nullptr;
    // Absent, the calendar shows nothing.
    const CalendarHub* calendarHub = nullptr;
    // Absent, the countdown timer reads as idle.
    const TimerHub* timerHub = nullptr;
    // Absent, the to-dos read as switched off.
    const ToDoHub* toDoHub = nullptr;
    // Absent, the System page's controls read as inactive.
    SystemControlService* systemControls = nullptr;
    // Absent, the System page reads every status field as off.
    const SystemStatusHub* systemStatusHub = nullptr;
    // The run is in safe mode: no content source and no system control runs in it.
    bool safeMode = false;
    // Absent (either), the File Shelf page stays empty.
    FileShelfHub* fileShelfHub = nullptr;
    ClipboardHistoryHub* clipboardHistoryHub = nullptr;
    // True while files are dragged over the island; absent, never.
    std::optional<ObservableReader<bool>> shelfDropTargeted{};

    ModuleViewEnvironment moduleViews() const {
        return {appearance, &dispatcher, preferences, mediaHub, &frames, &continuousClock, &wallClock};
    }
    LiveActivityHubs liveActivityHubs() const {
        return {.media = mediaHub, .timer = timerHub, .calendar = calendarHub};
    }
};

// The expanded island's link to its panel's layout model: the panel's frames, the island as drawn now,
// and where its measured height goes (the content height, then the drawn height).
struct ExpandedLayoutBinding {
    ObservableReader<HUDFrames> frames;
    std::function<Rect()> renderedExpandedGlobal;
    std::function<void(double height)> publishHeight;
};

}  // namespace nimbrel
