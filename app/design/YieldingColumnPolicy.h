#pragma once

#include <optional>
#include <vector>

namespace nimbrel {

// A shown item of a yielding column: its height, the shorter one it can take where room is short, and the
// gap above it (after the item above) with the least that gap yields to. The first item's gap is none.
struct YieldingColumnItem {
    int height = 0;
    std::optional<int> yieldedHeight{};
    int gapAbove = 0;
    int leastGapAbove = 0;

    bool operator==(const YieldingColumnItem&) const = default;
};

// How a yielding column stands: each item's height and whether it took its shorter one, each gap above
// it (none above the first), and the whole height with `margins` (top and bottom together).
struct YieldingColumnArrangement {
    std::vector<int> heights;
    std::vector<bool> yielded;
    std::vector<int> gapsAbove;
    int height = 0;

    bool operator==(const YieldingColumnArrangement&) const = default;
};

// Where the column would be taller than `room`, its gaps yield alike (each gives up the same, down to its
// own least), as little as brings it within the room; where even its least gaps leave it too tall, its
// items that can take a shorter height take it, from the first down, until it fits. Without a room, or
// where nothing brings it within, it is as tall as it comes.
namespace YieldingColumnPolicy {

YieldingColumnArrangement arrange(const std::vector<YieldingColumnItem>& items, std::optional<int> room, int margins);

}  // namespace YieldingColumnPolicy
}  // namespace nimbrel
