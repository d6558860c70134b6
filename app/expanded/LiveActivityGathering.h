#pragma once

#include "app/expanded/LiveActivityStripInputs.h"

namespace nimbrel {

class HUDStore;
class WallClock;

namespace LiveActivityGathering {

// The strip's inputs from what the program has: the HUD store's presented event and the wall clock.
// The timer, media, calendar, file-shelf and clipboard-history hubs fill in their fields here when they
// exist; until then they read as idle and empty (no media, timer idle, no calendar event, empty shelf).
LiveActivityStripInputs gather(const HUDStore& store, const WallClock& wallClock);

}  // namespace LiveActivityGathering
}  // namespace nimbrel
