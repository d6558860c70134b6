/*
 * Checks how a column of items is fitted into a limited height, as plain numbers without widgets.
 * Each case gives the room and the expected gaps, yielded items and total; the heights are derived
 * from the yielded flags.
 */
#include "app/design/YieldingColumnPolicy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct ArrangeCase {
    const char* name;
    // Without a value the height is unlimited and nothing yields.
    std::optional<int> room;
    std::vector<int> gapsAbove;
    std::vector<bool> yielded;
    int height;
};

class YieldingColumnPolicyTest : public ::testing::TestWithParam<ArrangeCase> {};

// Four items with 2 points of margins: 40 (or 20 where it yields), 30, 40 (or 30), 30 tall; the gap above
// the second is 8 down to 4, above the others 12 down to 4. Natural height 2 + 140 + 32 = 174; with the
// least gaps 154.
TEST_P(YieldingColumnPolicyTest, GapsYieldAlikeDownToTheirOwnLeastThenTheItemsThatCanFromTheFirst) {
    const std::vector<YieldingColumnItem> items{
        {.height = 40, .yieldedHeight = 20, .gapAbove = 0, .leastGapAbove = 0},
        {.height = 30, .gapAbove = 8, .leastGapAbove = 4},
        {.height = 40, .yieldedHeight = 30, .gapAbove = 12, .leastGapAbove = 4},
        {.height = 30, .yieldedHeight = 30, .gapAbove = 12, .leastGapAbove = 4},
    };
    const ArrangeCase& c = GetParam();
    const YieldingColumnArrangement column = YieldingColumnPolicy::arrange(items, c.room, 2);
    std::vector<int> heights;
    for (std::size_t index = 0; index < items.size(); ++index)
        heights.push_back(c.yielded[index] ? *items[index].yieldedHeight : items[index].height);
    EXPECT_EQ(column.gapsAbove, c.gapsAbove);
    EXPECT_EQ(column.yielded, c.yielded);
    EXPECT_EQ(column.heights, heights);
    EXPECT_EQ(column.height, c.height);
}

// At 165 the column is 9 short, and three gaps give 3 each. At 158 it is 16 short: the small gap
// stops after 4 and the other two give 6 each. At 150 even the least gaps need 154, so the first
// item yields 20, and the gaps stay at their least although 16 points are now spare. At 130 the
// third item yields as well, giving 124, which is also the answer when the room is smaller still.
// The last item has nothing to yield, its two heights being equal.
INSTANTIATE_TEST_SUITE_P(
    Rooms, YieldingColumnPolicyTest,
    ::testing::Values(ArrangeCase{"NoRoom", std::nullopt, {0, 8, 12, 12}, {false, false, false, false}, 174},
                      ArrangeCase{"Ample", 174, {0, 8, 12, 12}, {false, false, false, false}, 174},
                      ArrangeCase{"NineShort", 165, {0, 5, 9, 9}, {false, false, false, false}, 165},
                      ArrangeCase{"PastTheSmallGapsLeast", 158, {0, 4, 6, 6}, {false, false, false, false}, 158},
                      ArrangeCase{"FirstItemYields", 150, {0, 4, 4, 4}, {true, false, false, false}, 134},
                      ArrangeCase{"BothThatCanYield", 130, {0, 4, 4, 4}, {true, false, true, false}, 124},
                      ArrangeCase{"TooSmall", 100, {0, 4, 4, 4}, {true, false, true, false}, 124}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
