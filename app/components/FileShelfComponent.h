#pragma once

#include "app/shell/ComponentList.h"

namespace nimbrel {

// The file shelf, provided as FileShelfHub and, for the island's drops, as FileShelfClient: the hub of 8
// items over the desktop's file manager, default applications, clipboard and thumbnails. Each settings
// stage copies whether a copied drag-out removes its items; a drag-out marks the island's store while it
// runs, and its end lets the overlay collapse the island.
ComponentFactory fileShelfComponent();

}  // namespace nimbrel
