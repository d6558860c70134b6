#pragma once

namespace nimbrel {

// How a drag of shelf items out of the program ended: the receiver copied them, moved them (a drop on
// the trash counts as a move), or nothing took them.
enum class ShelfDragOutcome {
    copied,
    moved,
    cancelled,
};

}  // namespace nimbrel
