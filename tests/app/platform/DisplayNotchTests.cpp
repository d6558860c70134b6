/*
 * Checks how a notch's width and height turn a display's frame into a top inset and a strip on
 * either side.
 */
#include "platform/screens/DisplayNotch.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(DisplayNotch, GivesADisplayTheGeometryOfANotchedScreen) {
    DisplaySnapshot snapshot;
    snapshot.frame = {0, 0, 1512, 982};
    DisplayNotch{.width = 200, .height = 32}.applyTo(snapshot);
    EXPECT_EQ(snapshot.safeAreaTopInset, 32);
    EXPECT_EQ(snapshot.auxiliaryTopLeft, (Rect{0, 950, 656, 32}));
    EXPECT_EQ(snapshot.auxiliaryTopRight, (Rect{856, 950, 656, 32}));

    // The strips end at the frame's top, so y is -200 + 800 - 40 = 560.
    DisplaySnapshot narrow;
    narrow.frame = {1512, -200, 100, 800};
    DisplayNotch{.width = 300, .height = 40}.applyTo(narrow);
    EXPECT_EQ(narrow.auxiliaryTopLeft, (Rect{1512, 560, 0, 40})) << "a housing wider than the screen leaves no strip";
    EXPECT_EQ(narrow.auxiliaryTopRight, (Rect{1612, 560, 0, 40}));
}

}  // namespace
}  // namespace nimbrel
