#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/settings/LockScreenGlassStyle.h"

namespace nimbrel {
namespace {

TEST(LockScreenGlassStyle, NearestStyleFavoursTheLighterStyleOnTies) {
    const struct {
        double frost;
        LockScreenGlassStyle expected;
    } cases[] = {
        {0.0, LockScreenGlassStyle::clear},
        {0.25, LockScreenGlassStyle::clear},
        {-1.0, LockScreenGlassStyle::clear},
        {std::numeric_limits<double>::quiet_NaN(), LockScreenGlassStyle::clear},
        {std::numeric_limits<double>::infinity(), LockScreenGlassStyle::clear},
        {0.26, LockScreenGlassStyle::glass},
        {0.5, LockScreenGlassStyle::glass},
        {0.6749, LockScreenGlassStyle::glass},
        {0.675, LockScreenGlassStyle::frosted},
        {0.6751, LockScreenGlassStyle::frosted},
        {0.85, LockScreenGlassStyle::frosted},
        {5.0, LockScreenGlassStyle::frosted},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(nearestGlassStyle(testCase.frost), testCase.expected) << testCase.frost;
    }
}

TEST(LockScreenGlassStyle, EveryPresetIsNearestToItsOwnStyle) {
    for (const auto style : allCases<LockScreenGlassStyle>()) {
        EXPECT_EQ(nearestGlassStyle(presetFrost(style)), style) << caseName(style);
    }
    EXPECT_EQ(presetFrost(LockScreenGlassStyle::frosted), 0.85);
}

}  // namespace
}  // namespace nimbrel
