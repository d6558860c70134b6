#pragma once

#include <optional>

#include "app/overlay/CompactRibbonInputs.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "app/overlay/PeekWingInputs.h"

namespace nimbrel {

// The one place where the peek card and the compact ribbon read the hubs. The timer hub and the
// preferences fill in their fields today; the media hub (content, suppression, artwork and its
// loading) and the calendar hub (the next event) fill in theirs when they exist, and read as nothing
// playing and no upcoming event until then.
namespace IslandViewGathering {

PeekWingInputs peekWingInputs(const IslandViewEnvironment& environment);
CompactRibbonInputs compactRibbonInputs(const IslandViewEnvironment& environment);

}  // namespace IslandViewGathering
}  // namespace nimbrel
