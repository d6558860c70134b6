#pragma once

#include <vector>

#include "core/events/HUDEffect.h"
#include "core/events/HUDMode.h"

namespace nimbrel {

// The answer of the state machine to an input it accepted: the modes before and after, and the effects
// to run in order.
struct HUDTransition {
    HUDMode from;
    HUDMode to;
    std::vector<HUDEffect> effects;

    bool operator==(const HUDTransition&) const = default;
};

}  // namespace nimbrel
