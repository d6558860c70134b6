#pragma once

#include <optional>

#include "app/overlay/CompactRibbonInputs.h"
#include "app/overlay/IslandViewEnvironment.h"
#include "app/overlay/PeekWingInputs.h"

namespace nimbrel {

// The one place where the peek card and the compact ribbon read the hubs: the timer hub, the media
// hub (content, suppression by its player, artwork with its track key and, for the peek, its loading)
// and the preferences; an absent hub reads as idle. The calendar hub (the next event) fills in its field
// when it exists, and reads as no upcoming event until then.
namespace IslandViewGathering {

PeekWingInputs peekWingInputs(const IslandViewEnvironment& environment);
CompactRibbonInputs compactRibbonInputs(const IslandViewEnvironment& environment);

}  // namespace IslandViewGathering
}  // namespace nimbrel
