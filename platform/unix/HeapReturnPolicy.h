#pragma once

#include <cstddef>

namespace nimbrel::HeapReturnPolicy {

// The size from which the C library gives a block a mapping of its own, returned to the system as soon
// as the block is freed: its own default.
inline constexpr std::size_t mappedBlockSize = std::size_t{128} * 1024;

// Keeps that size fixed for the life of the process. Left to itself the C library raises it each time
// such a block is freed, up to 32 MiB, so that after one burst of large passing blocks (a player's
// metadata of many megabytes, received from the bus, read and dropped) the later ones come from the
// heap, whose freed pages it keeps: the process would stay as large as its largest burst long after.
// Call once, at the start, before other threads allocate.
void apply();

// Hands the pages of the heap's free space back to the system. Small blocks that came and went in great
// numbers (a player's reply of a million names, read and dropped) leave free space between the blocks
// still in use, which the heap keeps; this returns its whole pages. It walks the free space, so it is
// for the end of such a burst, not for every turn.
void returnFreePages();

}  // namespace nimbrel::HeapReturnPolicy
