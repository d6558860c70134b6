/*
 * Covers instants as points counted from an origin: subtracting two gives a duration, and adding a
 * duration moves one. Ordering is checked across the range, and the arithmetic is pushed past both
 * ends, where it either saturates or reports that no result exists.
 */
#include "core/time/MonotonicInstant.h"

#include <cstddef>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/TimeValues.h"

namespace nimbrel {
namespace {

const Duration attosecond = Duration::fromAttoseconds(1);
using testing_support::largest;
// The minimum lies one attosecond further from the origin than the maximum, as in any two's
// complement range.
const MonotonicInstant earliest =
    MonotonicInstant::fromOrigin(Duration::fromAttoseconds(std::numeric_limits<Int128>::min()));
using testing_support::at;
using testing_support::latest;

TEST(MonotonicInstantTests, InstantsDifferByDurationsAndMoveByThem) {
    EXPECT_EQ(at(5) - at(2), Duration::seconds(3));
    EXPECT_EQ(at(2) - at(5), Duration::seconds(-3));
    EXPECT_EQ(at(2) + Duration::seconds(3), at(5));
    EXPECT_EQ(at(5) - Duration::seconds(3), at(2));
    EXPECT_EQ(MonotonicInstant(), at(0));
    EXPECT_EQ(at(-4).sinceOrigin(), Duration::seconds(-4));
    MonotonicInstant moved = at(1);
    moved += Duration::seconds(-2);
    EXPECT_EQ(moved, at(-1));
}

TEST(MonotonicInstantTests, OrderingFollowsTheTimeSinceTheOrigin) {
    const MonotonicInstant ascending[] = {
        earliest, at(-1), MonotonicInstant() - attosecond, MonotonicInstant(), MonotonicInstant() + attosecond,
        at(1),    latest};
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t j = 0; j < std::size(ascending); ++j) {
            // The array is strictly ascending, so comparing indices gives the expected result for
            // each pair, including an element with itself.
            EXPECT_EQ(ascending[i] <=> ascending[j], i <=> j) << i << " against " << j;
        }
    }
}

TEST(MonotonicInstantTests, FarMovesSaturateOrReportOverflowAtBothEnds) {
    EXPECT_EQ(latest.saturatingAdd(attosecond), latest);
    EXPECT_EQ(at(10).saturatingAdd(largest), latest);
    EXPECT_EQ(earliest.saturatingAdd(-attosecond), earliest);
    // Negating the largest duration stops one attosecond short of the minimum, hence the extra
    // subtraction.
    EXPECT_EQ(at(-10).saturatingAdd(-largest - attosecond), earliest);
    EXPECT_EQ(at(1).saturatingAdd(Duration::seconds(-3)), at(-2));

    EXPECT_EQ(latest.checkedAdd(attosecond), std::nullopt);
    EXPECT_EQ(earliest.checkedAdd(-attosecond), std::nullopt);
    EXPECT_EQ(at(1).checkedAdd(Duration::seconds(2)), at(3));

    // Subtracting an instant before the origin adds its distance: one second beyond the largest
    // duration does not fit.
    EXPECT_EQ(latest.checkedSubtract(at(-1)), std::nullopt);
    EXPECT_EQ(earliest.checkedSubtract(at(1)), std::nullopt);
    EXPECT_EQ(latest.checkedSubtract(at(0)), largest);
    EXPECT_EQ(at(1).checkedSubtract(at(3)), Duration::seconds(-2));
}

}  // namespace
}  // namespace nimbrel
