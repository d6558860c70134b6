#pragma once

#include "app/expanded/ModuleViewEnvironment.h"

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDNavigationModel;
class HUDPreferencesModel;
class HUDStore;
class MediaHub;
class TimeSource;
class TimerHub;
class WallClock;

// The shared models and hubs the island surface hands to every view it hosts, and the clocks: motion
// runs on the frame clock and the program's continuous clock, which the system time never moves; the
// wall clock only names dates. Everything outlives the views. A hub that is absent reads as idle
// (nothing playing, the timer idle); the calendar, to-do and file-shelf hubs join here when they exist
// (until then the gatherings read them as empty).
struct IslandViewEnvironment {
    const AppearanceModel& appearance;
    FrameClock& frameClock;
    TimeSource& continuousClock;
    const WallClock& wallClock;
    HUDStore& store;
    HUDNavigationModel& navigation;
    ActionDispatcher* dispatcher = nullptr;
    const HUDPreferencesModel* preferences = nullptr;
    const TimerHub* timerHub = nullptr;
    const MediaHub* mediaHub = nullptr;

    // What the module rows the island hosts read: the media card among them with its hub and clocks, the
    // calendar's rows with the wall clock.
    ModuleViewEnvironment moduleViews() const {
        return {appearance, dispatcher, preferences, mediaHub, &frameClock, &continuousClock, &wallClock};
    }
};

}  // namespace nimbrel
