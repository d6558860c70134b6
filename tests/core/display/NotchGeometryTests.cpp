/*
 * Checks how a camera housing is inferred from a display snapshot: it is the gap between the two
 * auxiliary areas beside it, as deep as the safe-area inset. Each test starts from the notched
 * fixture and bends one or more values to find where the inference gives up.
 */
#include "core/display/NotchGeometry.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/core/display/DisplayFixtures.h"

namespace nimbrel {
namespace {

TEST(NotchGeometryTests, FindsTheHousingBetweenTheAuxiliaryAreas) {
    // The left area ends at x = 663 and the right one starts at 849, so the width is 186; the
    // bottom is 982 - 32 = 950.
    EXPECT_EQ(NotchGeometry::obstruction(testing_support::notchedDisplay()),
              TopObstruction::camera({663, 950, 186, 32}));
}

TEST(NotchGeometryTests, HousingWidthLimitsAreInclusive) {
    const struct {
        double rightAreaMinX;
        bool found;
    } cases[] = {{693, false}, {703, true}, {1263, true}, {1363, false}};  // gaps 30, 40, 600, 700
    for (const auto& c : cases) {
        auto snapshot = testing_support::notchedDisplay();
        // The width is recomputed so that the area still ends at 1512 and the gap is all that
        // changes.
        snapshot.auxiliaryTopRight = Rect{c.rightAreaMinX, 950, 1512 - c.rightAreaMinX, 32};
        EXPECT_EQ(NotchGeometry::obstruction(snapshot).cameraHousing().has_value(), c.found) << c.rightAreaMinX;
    }
}

// Each change breaks one condition. The lowered area ends at 948 + 32 = 980 instead of 982, and
// the taller one still ends at 982 but is 36 high against an inset of 32. Swapping the areas makes
// the gap negative.
TEST(NotchGeometryTests, GeometryUnlikeAHousingHasNone) {
    const struct {
        const char* name;
        std::function<void(DisplaySnapshot&)> change;
    } cases[] = {
        {"no safe-area inset", [](DisplaySnapshot& s) { s.safeAreaTopInset = 0; }},
        {"no left area", [](DisplaySnapshot& s) { s.auxiliaryTopLeft.reset(); }},
        {"no right area", [](DisplaySnapshot& s) { s.auxiliaryTopRight.reset(); }},
        {"empty left area",
         [](DisplaySnapshot& s) {
             s.auxiliaryTopLeft = Rect{0, 950, 663, 0};
         }},
        {"empty right area",
         [](DisplaySnapshot& s) {
             s.auxiliaryTopRight = Rect{849, 950, 0, 32};
         }},
        {"area 2 pt below the top",
         [](DisplaySnapshot& s) {
             s.auxiliaryTopRight = Rect{849, 948, 663, 32};
         }},
        {"area 4 pt taller than the inset",
         [](DisplaySnapshot& s) {
             s.auxiliaryTopLeft = Rect{0, 946, 663, 36};
         }},
        {"areas in the wrong order", [](DisplaySnapshot& s) { std::swap(s.auxiliaryTopLeft, s.auxiliaryTopRight); }},
    };
    for (const auto& c : cases) {
        auto snapshot = testing_support::notchedDisplay();
        c.change(snapshot);
        EXPECT_EQ(NotchGeometry::obstruction(snapshot), TopObstruction::none()) << c.name;
    }
}

TEST(NotchGeometryTests, SmallMismatchesStillCount) {
    auto snapshot = testing_support::notchedDisplay();
    snapshot.auxiliaryTopLeft = Rect{0, 949, 663, 34};     // top 1 pt above the edge, 2 pt taller
    snapshot.auxiliaryTopRight = Rect{849, 952, 663, 29};  // top 1 pt below the edge, 3 pt shorter
    // The housing keeps y = 950 and height 32, which come from the display's top and inset, not
    // from the slightly uneven areas.
    EXPECT_EQ(NotchGeometry::obstruction(snapshot), TopObstruction::camera({663, 950, 186, 32}));
}

}  // namespace
}  // namespace nimbrel
