#pragma once

#include "app/expanded/LiveActivityStripInputs.h"

namespace nimbrel {

class HUDStore;
class MediaHub;
class WallClock;

namespace LiveActivityGathering {

// The strip's inputs from what the program has: the HUD store's presented event, the media hub's
// content (none without a hub) and the wall clock. The timer, calendar, file-shelf and
// clipboard-history hubs fill in their fields here when they exist; until then they read as idle and
// empty (timer idle, no calendar event, empty shelf).
LiveActivityStripInputs gather(const HUDStore& store, const WallClock& wallClock, const MediaHub* mediaHub);

}  // namespace LiveActivityGathering
}  // namespace nimbrel
