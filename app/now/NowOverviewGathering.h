#pragma once

#include "app/now/NowOverviewPresentation.h"

namespace nimbrel {

class ThingsHub;
class WallClock;

namespace NowOverviewGathering {

// The overview's inputs from the calendar and to-do hubs (a hub that is absent reads as switched off)
// and the wall clock's now. The file shelf and the clipboard history have no hub yet: both read as empty.
NowOverviewInputs gather(const CalendarHub* calendarHub, const ThingsHub* thingsHub, const WallClock& wallClock);

}  // namespace NowOverviewGathering
}  // namespace nimbrel
