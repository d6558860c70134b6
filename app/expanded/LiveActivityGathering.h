#pragma once

#include "app/expanded/LiveActivityStripInputs.h"

namespace nimbrel {

class CalendarHub;
class MediaHub;
class TimerHub;
class WallClock;

// The hubs the live activities are read from; an absent one reads as idle (nothing plays, the timer
// idle, no calendar event). The file shelf and the clipboard history join here when they exist; until
// then the shelf reads as empty.
struct LiveActivityHubs {
    const MediaHub* media = nullptr;
    const TimerHub* timer = nullptr;
    const CalendarHub* calendar = nullptr;
};

namespace LiveActivityGathering {

// The strip's inputs from what the program has: the hubs' media content, countdown and next calendar
// event, and the wall clock.
LiveActivityStripInputs gather(const WallClock& wallClock, const LiveActivityHubs& hubs);

}  // namespace LiveActivityGathering
}  // namespace nimbrel
