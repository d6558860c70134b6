#pragma once

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class FrameClock;
class HUDNavigationModel;
class HUDPreferencesModel;
class HUDStore;
class MediaHub;
class TimerHub;
class WallClock;

// The shared models and hubs the island surface hands to every view it hosts. Everything outlives the
// views. A hub that is absent reads as idle (nothing playing, the timer idle); the calendar, to-do and
// file-shelf hubs join here when they exist (until then the gatherings read them as empty).
struct IslandViewEnvironment {
    const AppearanceModel& appearance;
    FrameClock& frameClock;
    const WallClock& wallClock;
    HUDStore& store;
    HUDNavigationModel& navigation;
    ActionDispatcher* dispatcher = nullptr;
    const HUDPreferencesModel* preferences = nullptr;
    const TimerHub* timerHub = nullptr;
    const MediaHub* mediaHub = nullptr;
};

}  // namespace nimbrel
