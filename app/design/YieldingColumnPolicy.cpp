/*
 * Fits a column into its room using integers alone, without touching a widget. arrange() starts
 * from the full heights and gaps and returns them if they fit. Otherwise it narrows the gaps step
 * by step, then shortens items from the top, adding up the column anew after each change and
 * stopping at the first total within the room.
 */
#include "app/design/YieldingColumnPolicy.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace nimbrel::YieldingColumnPolicy {
namespace {

int total(const YieldingColumnArrangement& column, int margins) {
    return margins + std::accumulate(column.heights.begin(), column.heights.end(), 0) +
           std::accumulate(column.gapsAbove.begin(), column.gapsAbove.end(), 0);
}

// Each gap less `given`, held at its least.
std::vector<int> gapsGiving(const std::vector<YieldingColumnItem>& items, int given) {
    std::vector<int> gaps;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const YieldingColumnItem& item = items[index];
        const int least = std::min(item.leastGapAbove, item.gapAbove);
        // The first item gets a 0 rather than no entry, so gaps and heights share their indices.
        // Giving 3, a gap of 10 with least 4 becomes 7, and one of 6 with least 5 stops at 5.
        gaps.push_back(index == 0 ? 0 : std::max(least, item.gapAbove - given));
    }
    return gaps;
}

}  // namespace

YieldingColumnArrangement arrange(const std::vector<YieldingColumnItem>& items, std::optional<int> room, int margins) {
    YieldingColumnArrangement column;
    for (const YieldingColumnItem& item : items) {
        column.heights.push_back(std::max(item.height, 0));
        column.yielded.push_back(false);
    }
    column.gapsAbove = gapsGiving(items, 0);
    column.height = total(column, margins);
    if (!room || column.height <= *room) return column;

    int mostGiven = 0;
    for (std::size_t index = 1; index < items.size(); ++index)
        mostGiven = std::max(mostGiven, items[index].gapAbove - items[index].leastGapAbove);
    // Three items of 40 with gaps of 10, least 4, make 140 without margins; a room of 131 is met
    // when each gap gives 5, at 130.
    for (int given = 1; given <= mostGiven && column.height > *room; ++given) {
        column.gapsAbove = gapsGiving(items, given);
        column.height = total(column, margins);
    }
    // With the gaps at 4 the same column is 128; in a room of 110, items that can take 25 bring it
    // to 113, then 98, and the third keeps its 40.
    for (std::size_t index = 0; index < items.size() && column.height > *room; ++index) {
        const std::optional<int> shorter = items[index].yieldedHeight;
        if (!shorter || *shorter >= column.heights[index]) continue;
        column.heights[index] = std::max(*shorter, 0);
        column.yielded[index] = true;
        column.height = total(column, margins);
    }
    return column;
}

}  // namespace nimbrel::YieldingColumnPolicy
