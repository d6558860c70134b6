#pragma once

#include <optional>

#include "core/display/DisplaySnapshot.h"
#include "core/display/Rect.h"

namespace nimbrel::WelcomeWindowLayoutPolicy {

// The welcome window's content size for a room of `roomSize`: 560 × 620, or 32 points less than the room
// where that is smaller (at least 1 × 1). Without a usable size (none, a side not finite or not above 0),
// 560 × 620.
Size contentSize(std::optional<Size> roomSize);
// The least content size: 380 × 380, or the content size where a side of that is smaller.
Size minimumContentSize(Size contentSize);
// Where the window stands on a display, in global points: its content size for the room it has, centred
// there, on whole points. Its room is the display's visible frame below the island as it shows without
// being opened, at rest and peeking, at the largest size factor: the island is drawn over every window at
// the top centre, and so never over this one. Where the island leaves no room, the room is the whole
// visible frame.
Rect frame(const DisplaySnapshot& display);

}  // namespace nimbrel::WelcomeWindowLayoutPolicy
