/*
 * Checks how a surface is split into a leading and a trailing wing around a camera housing. Both
 * input rectangles share one coordinate space, while the resulting wings are measured from the
 * surface's own origin. The housing is clipped to the surface, which bounds the wings' widths and
 * sets the height of their band. Every case in the table runs through the same three comparisons,
 * so a new rule needs only a new row.
 */
#include "app/overlay/NotchWingLayout.h"
#include "tests/support/NonFiniteValues.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel {
namespace {

struct WingLayoutCase {
    std::string name;
    NotchWingLayout layout;
    Rect leading;
    Rect trailing;
    // The size of the standard surface, so only a row whose surface has another size has to give
    // it.
    Size size{200, 32};
};

using testing_support::nan;
// A surface 200 × 32 at (100, 0) and a housing 80 wide in its middle.
constexpr Rect wingSurface{100, 0, 200, 32};
// Measured from the surface's left edge the housing spans 60 to 140, which leaves 60 on either
// side.
constexpr Rect wingHousing{160, 0, 80, 32};

TEST(NotchWingLayoutTest, PlacesTheWingsBesideTheHousing) {
    // The four paddings are leading outer, trailing outer, leading camera and trailing camera. In
    // the first row the leading wing runs from 10 to 60 - 7 = 53, so it is 43 wide; the trailing
    // one runs from 140 + 5 = 145 to 200 - 12 = 188, also 43. When room is short a width stops at
    // 0: an outer padding of 12 in a 10 wide gap puts the wing at 10 with no width.
    const WingLayoutCase cases[] = {
        {"paddings from the edges and the housing",
         {wingSurface, wingHousing, 10, 12, 7, 5},
         {10, 0, 43, 32},
         {145, 0, 43, 32}},
        {"no paddings", {wingSurface, wingHousing}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"band keeps to the housing's height", {wingSurface, {160, 4, 80, 20}}, {0, 4, 60, 20}, {140, 4, 60, 20}},
        {"housing above the surface starts the band at its top",
         {wingSurface, {160, -10, 80, 20}},
         {0, 0, 60, 10},
         {140, 0, 60, 10}},
        {"housing below the surface gives an empty band at its bottom",
         {wingSurface, {160, 50, 80, 20}},
         {0, 32, 60, 0},
         {140, 32, 60, 0}},
        {"housing wider than the surface", {wingSurface, {90, 0, 300, 32}}, {0, 0, 0, 32}, {200, 0, 0, 32}},
        {"housing wholly to the right", {wingSurface, {400, 0, 80, 32}}, {0, 0, 200, 32}, {200, 0, 0, 32}},
        {"housing to the left", {wingSurface, {0, 0, 50, 32}}, {0, 0, 0, 32}, {0, 0, 200, 32}},
        {"housing reaching into the surface from the left",
         {wingSurface, {50, 0, 80, 32}},
         {0, 0, 0, 32},
         {30, 0, 170, 32}},
        {"the outer padding is served before the camera padding",
         {wingSurface, {110, 0, 180, 32}, 12, 0, 4, 0},
         {10, 0, 0, 32},
         {190, 0, 10, 32}},
        {"negative paddings act as 0", {wingSurface, wingHousing, -5, -5, -5, -5}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"NaN paddings act as 0", {wingSurface, wingHousing, nan, nan, nan, nan}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"an unstandardised surface lays out like its twin",
         {{300, 32, -200, -32}, wingHousing},
         {0, 0, 60, 32},
         {140, 0, 60, 32}},
        {"a NaN housing gives the trailing wing all the room",
         {wingSurface, {nan, nan, nan, nan}},
         {0, 0, 0, 0},
         {0, 0, 200, 0}},
        {"a NaN surface has no size", {{nan, nan, nan, nan}, wingHousing}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}},
    };
    for (const WingLayoutCase& c : cases) {
        // Names the row in a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        const NotchWingLayout::Metrics metrics = c.layout.metrics();
        EXPECT_EQ(metrics.size, c.size);
        EXPECT_EQ(metrics.leading, c.leading);
        EXPECT_EQ(metrics.trailing, c.trailing);
    }
}

}  // namespace
}  // namespace nimbrel
