#pragma once

#include "core/display/DisplaySnapshot.h"
#include "core/display/HUDFrames.h"
#include "core/display/HUDLayoutSpec.h"

namespace nimbrel {

// The island's design sizes on every display; only the user's size factor varies.
HUDLayoutSpec islandLayoutSpec(double sizeScale);

// A display's frames for the island at that size factor.
HUDFrames islandFrames(const DisplaySnapshot& display, double sizeScale);

}  // namespace nimbrel
