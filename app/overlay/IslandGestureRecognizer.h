#pragma once

#include <optional>

#include "core/display/Rect.h"
#include "core/settings/GestureSettings.h"
#include "platform/input/ScrollEvent.h"

namespace nimbrel {

// What the island shows, as far as swipes are concerned.
enum class IslandGestureSurface { compact, peek, expanded, none };

// What a swipe over the island does when it ends.
enum class IslandGestureOutcome { open, collapse, dismissPeek, nextTrack, previousTrack };

// The rules that tell a swipe meant for the island from one that is not, and what it does.
namespace IslandGestureRecognizer {

enum class Axis { horizontal, vertical };

// The island's state a swipe is judged under.
struct Context {
    IslandGestureSurface surface = IslandGestureSurface::none;
    GestureSettings settings;
    bool mediaIsVisible = false;
};

// What becomes of a watched swipe after one more movement.
enum class Arming {
    // Not far enough, or not clear enough, yet: keep watching and let the event pass.
    keepTracking,
    // The swipe is the island's along this axis: its events are swallowed from now on.
    armHorizontal,
    armVertical,
    // The swipe is not the island's: it passes, all of it.
    giveUp,
};

// The event's movement in points, positive x to the right and positive y downwards as the fingers
// move, whatever the user's scrolling direction. A delta that is not a finite number counts as 0.
Point normalisedDelta(const ScrollEvent& event);

// Whether a swipe watched so far, at offset (x, y), becomes the island's.
Arming arming(Point offset, const Context& context);

// The outcome of an armed swipe at its end, from its offset projected on the armed axis; nothing when
// the state at its end does not allow one.
std::optional<IslandGestureOutcome> outcome(Point offset, const Context& context);

}  // namespace IslandGestureRecognizer

}  // namespace nimbrel
