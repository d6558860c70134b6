#pragma once

#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDDesignSizes.h"
#include "core/display/HUDFrames.h"

namespace nimbrel {

// A display's frames for the island at that size factor.
HUDFrames islandFrames(const DisplaySnapshot& display, double sizeScale);

}  // namespace nimbrel
