#include "core/lock/LockWidgetLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel {
namespace {

using Kind = LockWidgetLayout::ContentKind;
constexpr auto compact = LockScreenWidgetSize::compact;
constexpr auto comfortable = LockScreenWidgetSize::comfortable;
const Rect laptop{0, 0, 1440, 900};

TEST(LockWidgetLayoutTests, FramesTheCardByKindSizeAndScreen) {
    const struct {
        const char* name;
        Rect screen;
        Kind kind;
        LockScreenWidgetSize size;
        Rect frame;
    } cases[] = {
        {"media compact", laptop, Kind::media, compact, {560, 198, 320, 152}},
        {"calendar comfortable", laptop, Kind::calendar, comfortable, {500, 198, 440, 132}},
        {"timer comfortable", laptop, Kind::timer, comfortable, {540, 198, 360, 112}},
        {"empty takes the media size", laptop, Kind::empty, compact, {560, 198, 320, 152}},
        {"narrow screen narrows, never shortens", {0, 0, 300, 900}, Kind::media, compact, {32, 198, 236, 152}},
        {"width clamped to one point", {0, 0, 60, 900}, Kind::media, compact, {30, 198, 1, 152}},
        {"short screen drops to its bottom edge", {0, 0, 1440, 200}, Kind::media, compact, {560, 0, 320, 152}},
        {"tall screen rests at 22 %", {0, 0, 1440, 2000}, Kind::media, compact, {560, 440, 320, 152}},
        {"offset screen", {1440, 100, 1440, 900}, Kind::media, compact, {2000, 298, 320, 152}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockWidgetLayout::frame(c.screen, c.kind, c.size), c.frame) << c.name;
    }
}

TEST(LockWidgetLayoutTests, PointerInputOnlyAtTheRestingPlaceWithRoomOnBothSides) {
    const double infinity = std::numeric_limits<double>::infinity();
    const Rect resting = LockWidgetLayout::frame(laptop, Kind::media, compact);
    const struct {
        const char* name;
        Rect screen;
        Rect card;
        bool permitted;
    } cases[] = {
        {"resting media card", laptop, resting, true},
        {"timer card 112 high", laptop, LockWidgetLayout::frame(laptop, Kind::timer, compact), true},
        {"too narrow", {0, 0, 300, 900}, LockWidgetLayout::frame({0, 0, 300, 900}, Kind::media, compact), false},
        {"one point low is tolerated", laptop, {560, 197, 320, 152}, true},
        {"two points low", laptop, {560, 196, 320, 152}, false},
        {"top above 72 % plus a point", laptop, {560, 198, 320, 452}, false},
        {"30 points from the left edge", laptop, {30, 198, 320, 152}, false},
        {"31 points from the left edge", laptop, {31, 198, 320, 152}, true},
        {"30 points from the right edge", laptop, {1090, 198, 320, 152}, false},
        {"pushed down on a short screen",
         {0, 0, 1440, 200},
         LockWidgetLayout::frame({0, 0, 1440, 200}, Kind::media, compact),
         false},
        {"infinite screen", {0, 0, infinity, 900}, resting, false},
        {"card height not a number", laptop, {560, 198, 320, std::numeric_limits<double>::quiet_NaN()}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockWidgetLayout::permitsPointerInput(c.screen, c.card), c.permitted) << c.name;
    }
}

}  // namespace
}  // namespace nimbrel
