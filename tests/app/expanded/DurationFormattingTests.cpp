/*
 * Checks the clock text made from a number of seconds or from an exact duration. Both forms round
 * to the nearest second, show hours only when there are some, turn negative input into zero and
 * stop at one longest clock. The cases sit close to each boundary, since rounding can carry into
 * the next minute or hour.
 */
#include "app/design/DurationFormatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct ClockCase {
    std::string name;
    double seconds;
    const char* text;
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, RoundsPadsAndSaturates) {
    EXPECT_EQ(DurationFormatting::clock(GetParam().seconds), GetParam().text);
}

using testing_support::infinity;

// Rounding comes before the split into fields: 3599.5 becomes 3600 and reads "1:00:00", not
// "59:60". The longest clock is 2147483647 seconds: 596523 hours take 2147482800, and the
// remaining 847 are 14 minutes and 7 seconds. Larger values and infinity stay there, while NaN
// counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Seconds, ClockTest,
    ::testing::Values(ClockCase{"Zero", 0, "0:00"}, ClockCase{"FourPointFourRoundsDown", 4.4, "0:04"},
                      ClockCase{"HalfRoundsUp", 4.5, "0:05"}, ClockCase{"HalfAMinuteUpToTheMinute", 59.5, "1:00"},
                      ClockCase{"LastMinuteOfTheHour", 3599.4, "59:59"},
                      ClockCase{"RoundingUpToTheHour", 3599.5, "1:00:00"}, ClockCase{"TenHours", 36000, "10:00:00"},
                      ClockCase{"NinetyMinutes", 5400, "1:30:00"}, ClockCase{"NegativeIsZero", -3, "0:00"},
                      ClockCase{"SmallNegativeIsZero", -0.4, "0:00"}, ClockCase{"NaNIsZero", std::nan(""), "0:00"},
                      ClockCase{"NegativeInfinityIsZero", -infinity, "0:00"},
                      ClockCase{"JustBelowTheLongest", 2147483646.4, "596523:14:06"},
                      ClockCase{"RoundsUpToTheLongest", 2147483646.5, "596523:14:07"},
                      ClockCase{"PastTheLongestBeforeRounding", 2147483647.5, "596523:14:07"},
                      ClockCase{"HugeFiniteSaturates", 1e300, "596523:14:07"},
                      ClockCase{"InfinitySaturates", infinity, "596523:14:07"}),
    testing_support::CaseName());

TEST(ClockOfDurationTest, CountsTheAttosecondsAndNeverWraps) {
    constexpr Int128 attoseconds = Duration::attosecondsPerSecond;
    // Every bit set except the sign bit, which is the largest value the type holds.
    constexpr Int128 largest = ~(Int128(1) << 127);
    EXPECT_EQ(DurationFormatting::clock(Duration::seconds(5400)), "1:30:00");
    EXPECT_EQ(DurationFormatting::clock(Duration::fromAttoseconds(59 * attoseconds + attoseconds / 2)), "1:00");
    EXPECT_EQ(DurationFormatting::clock(Duration::fromAttoseconds(4 * attoseconds + attoseconds * 4 / 10)), "0:04");
    // Beyond what 64-bit seconds hold: still the longest clock, not a wrapped or negative one.
    EXPECT_EQ(DurationFormatting::clock(Duration::fromAttoseconds(largest)), "596523:14:07");
    // 10^19 seconds exceed a signed 64-bit integer, yet their 10^37 attoseconds still fit in 128
    // bits.
    EXPECT_EQ(DurationFormatting::clock(Duration::fromAttoseconds(Int128(10'000'000'000'000'000'000ULL) * attoseconds)),
              "596523:14:07");
    // The smallest value of the type, whose negation would overflow.
    EXPECT_EQ(DurationFormatting::clock(Duration::fromAttoseconds(-largest - 1)), "0:00");
}

}  // namespace
}  // namespace nimbrel
