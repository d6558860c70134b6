#include "app/overlay/NotchWingLayout.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nimbrel {
namespace {

struct Case {
    std::string name;
    NotchWingLayout layout;
    Rect leading;
    Rect trailing;
    Size size{200, 32};
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// A surface 200 × 32 at (100, 0) and a housing 80 wide in its middle.
constexpr Rect surface{100, 0, 200, 32};
constexpr Rect housing{160, 0, 80, 32};

TEST(NotchWingLayoutTest, PlacesTheWingsBesideTheHousing) {
    const Case cases[] = {
        {"paddings from the edges and the housing",
         {surface, housing, 10, 12, 7, 5},
         {10, 0, 43, 32},
         {145, 0, 43, 32}},
        {"no paddings", {surface, housing}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"band keeps to the housing's height", {surface, {160, 4, 80, 20}}, {0, 4, 60, 20}, {140, 4, 60, 20}},
        {"housing above the surface starts the band at its top",
         {surface, {160, -10, 80, 20}},
         {0, 0, 60, 10},
         {140, 0, 60, 10}},
        {"housing below the surface gives an empty band at its bottom",
         {surface, {160, 50, 80, 20}},
         {0, 32, 60, 0},
         {140, 32, 60, 0}},
        {"housing wider than the surface", {surface, {90, 0, 300, 32}}, {0, 0, 0, 32}, {200, 0, 0, 32}},
        {"housing wholly to the right", {surface, {400, 0, 80, 32}}, {0, 0, 200, 32}, {200, 0, 0, 32}},
        {"housing to the left", {surface, {0, 0, 50, 32}}, {0, 0, 0, 32}, {0, 0, 200, 32}},
        {"housing reaching into the surface from the left",
         {surface, {50, 0, 80, 32}},
         {0, 0, 0, 32},
         {30, 0, 170, 32}},
        {"the outer padding is served before the camera padding",
         {surface, {110, 0, 180, 32}, 12, 0, 4, 0},
         {10, 0, 0, 32},
         {190, 0, 10, 32}},
        {"negative paddings act as 0", {surface, housing, -5, -5, -5, -5}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"NaN paddings act as 0", {surface, housing, nan, nan, nan, nan}, {0, 0, 60, 32}, {140, 0, 60, 32}},
        {"an unstandardised surface lays out like its twin",
         {{300, 32, -200, -32}, housing},
         {0, 0, 60, 32},
         {140, 0, 60, 32}},
        {"a NaN housing gives the trailing wing all the room",
         {surface, {nan, nan, nan, nan}},
         {0, 0, 0, 0},
         {0, 0, 200, 0}},
        {"a NaN surface has no size", {{nan, nan, nan, nan}, housing}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotchWingLayout::Metrics metrics = c.layout.metrics();
        EXPECT_EQ(metrics.size, c.size);
        EXPECT_EQ(metrics.leading, c.leading);
        EXPECT_EQ(metrics.trailing, c.trailing);
    }
}

}  // namespace
}  // namespace nimbrel
