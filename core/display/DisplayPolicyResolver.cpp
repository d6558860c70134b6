/*
 * Turns a display policy into the displays that host the island. Mirrored displays are dropped
 * first, so later searches see one entry per frame, and a fallback is picked before the policy is
 * looked at: the primary display, else the first. The policy then leads to a search of that list,
 * to the fallback or to the whole list. usedSubstitute becomes true only when a search ran and
 * found nothing.
 */
#include "core/display/DisplayPolicyResolver.h"

#include <algorithm>

namespace nimbrel {

namespace {

// The first display that matches, or the fallback marked as a substitute.
template <typename Predicate>
DisplaySelection firstOrFallback(const std::vector<DisplaySnapshot>& displays, const DisplaySnapshot& fallback,
                                 Predicate matches) {
    const auto found = std::find_if(displays.begin(), displays.end(), matches);
    if (found == displays.end()) {
        return {{fallback}, true};
    }
    return {{*found}, false};
}

}  // namespace

std::vector<DisplaySnapshot> DisplayPolicyResolver::dedupeMirrored(const std::vector<DisplaySnapshot>& snapshots) {
    std::vector<DisplaySnapshot> kept;
    for (const auto& snapshot : snapshots) {
        // Frames are compared on position and size, so two equally large displays side by side
        // both stay.
        const bool mirrorsKept = std::any_of(
            kept.begin(), kept.end(), [&](const DisplaySnapshot& other) { return other.frame == snapshot.frame; });
        if (!mirrorsKept) {
            kept.push_back(snapshot);
        }
    }
    return kept;
}

DisplaySelection DisplayPolicyResolver::resolve(const DisplayPolicy& policy,
                                                const std::vector<DisplaySnapshot>& snapshots,
                                                std::optional<Point> pointerLocation) {
    const auto displays = dedupeMirrored(snapshots);
    // The fallback below calls front(), which needs at least one display.
    if (displays.empty()) {
        return {};
    }
    const auto primary = std::find_if(displays.begin(), displays.end(),
                                      [](const DisplaySnapshot& display) { return display.isPrimary; });
    const DisplaySnapshot& fallback = primary != displays.end() ? *primary : displays.front();

    switch (policy.kind()) {
    case DisplayPolicy::Kind::builtIn:
        return firstOrFallback(displays, fallback, [](const DisplaySnapshot& display) { return display.isBuiltIn; });
    case DisplayPolicy::Kind::primary:
        return {{fallback}, false};
    case DisplayPolicy::Kind::underPointer:
        if (!pointerLocation) {
            // Without a pointer location no search takes place, so the fallback is not marked as a
            // substitute.
            return {{fallback}, false};
        }
        return firstOrFallback(displays, fallback, [&](const DisplaySnapshot& display) {
            return display.frame.contains(*pointerLocation);
        });
    case DisplayPolicy::Kind::allDisplays:
        return {displays, false};
    case DisplayPolicy::Kind::fixed:
        // A display without a UUID never matches a fixed policy.
        return firstOrFallback(displays, fallback, [&](const DisplaySnapshot& display) {
            return display.displayUUID && *display.displayUUID == policy.displayUUID();
        });
    }
    return {{fallback}, false};
}

}  // namespace nimbrel
