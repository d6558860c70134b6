#pragma once

#include <optional>
#include <vector>

#include "core/display/DisplayPolicy.h"
#include "core/display/DisplaySelection.h"
#include "core/display/DisplaySnapshot.h"

namespace nimbrel {

// Decides which of the connected displays host an island.
class DisplayPolicyResolver {
public:
    // The snapshots in the system's screen order; the pointer in global coordinates, when known.
    static DisplaySelection resolve(const DisplayPolicy& policy, const std::vector<DisplaySnapshot>& snapshots,
                                    std::optional<Point> pointerLocation);
    // Keeps the first display of each set of mirrored displays (displays with exactly the same frame),
    // in the input order.
    static std::vector<DisplaySnapshot> dedupeMirrored(const std::vector<DisplaySnapshot>& snapshots);
};

}  // namespace nimbrel
