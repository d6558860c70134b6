#pragma once

#include <vector>

#include "core/display/DisplaySnapshot.h"

namespace nimbrel {

// The displays that host an island, in screen order.
struct DisplaySelection {
    std::vector<DisplaySnapshot> selected;
    // The display the policy asked for was not found and a fallback was chosen in its place.
    bool usedSubstitute = false;

    bool operator==(const DisplaySelection&) const = default;
};

}  // namespace nimbrel
