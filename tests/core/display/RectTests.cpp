/*
 * Checks the rectangle arithmetic that display code builds on, in coordinates where y grows
 * upward, including the edge rules for points and for sizes that reach zero.
 */
#include "core/display/Rect.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Leaving out the maximum edges means a point on the border of two adjoining rectangles belongs to
// just one of them.
TEST(RectTests, ContainsMinimumEdgesButNotMaximumEdges) {
    const Rect rect{10, 20, 100, 50};
    const struct {
        Point point;
        bool inside;
    } cases[] = {
        {{10, 20}, true},                               // bottom-left corner
        {{109.999, 69.999}, true}, {{110, 40}, false},  // right edge
        {{50, 70}, false},                              // top edge
        {{9.999, 40}, false},      {{50, 19.999}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rect.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
    EXPECT_FALSE((Rect{0, 0, 0, 10}.contains({0, 5}))) << "an empty rectangle contains nothing";
}

TEST(RectTests, EmptinessMeansNoWidthOrNoHeight) {
    EXPECT_TRUE((Rect{5, 5, 0, 10}.isEmpty()));
    EXPECT_TRUE((Rect{5, 5, 10, 0}.isEmpty()));
    EXPECT_FALSE((Rect{5, 5, 0.5, 0.5}.isEmpty()));
}

TEST(RectTests, UnionHoldsBothRectangles) {
    // The edges run from 0 to 25 in x and from -5 to 10 in y, hence a size of 25 by 15.
    EXPECT_EQ((Rect{0, 0, 10, 10}.unionWith({20, -5, 5, 5})), (Rect{0, -5, 25, 15}));
    EXPECT_EQ((Rect{0, 0, 10, 10}.unionWith({2, 2, 3, 3})), (Rect{0, 0, 10, 10}));
}

TEST(RectTests, InsetMovesEdgesAndStopsAtZeroSize) {
    EXPECT_EQ((Rect{663, 950, 186, 32}.insetBy(-4, -2)), (Rect{659, 948, 194, 36}));
    EXPECT_EQ((Rect{0, 0, 10, 20}.insetBy(2, 3)), (Rect{2, 3, 6, 14}));
    // Taking 8 from both sides of a width of 10 would leave -6, so the width becomes 0 and x
    // settles at the middle, 5.
    EXPECT_EQ((Rect{0, 0, 10, 20}.insetBy(8, 3)), (Rect{5, 3, 0, 14}));
}

TEST(RectTests, IntegralRoundsOutwardToWholePoints) {
    // In x, 0.5 to 1.5 grows to 0 to 2; in y, -0.5 to 0.5 grows to -1 to 1.
    EXPECT_EQ((Rect{0.5, -0.5, 1, 1}.integral()), (Rect{0, -1, 2, 2}));
    EXPECT_EQ((Rect{3, 4, 5, 6}.integral()), (Rect{3, 4, 5, 6}));
}

}  // namespace
}  // namespace nimbrel
