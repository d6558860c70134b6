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

}  // namespace nimbrel::HeapReturnPolicy
