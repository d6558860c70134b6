/*
 * Checks the arithmetic of WallInstant and its conversion to and from seconds since the reference
 * date. Instants and durations combine exactly, down to one attosecond, and the checked operations
 * give an empty optional where the result would leave the range. The conversion from a double
 * likewise refuses what it cannot represent.
 */
#include "core/time/WallInstant.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/TimeValues.h"

namespace nimbrel {
namespace {

const WallInstant moment = WallInstant::fromEpoch(Duration::seconds(1'700'000'000));

TEST(WallInstantTests, InstantsMoveByDurationsAndDifferByThem) {
    EXPECT_EQ(moment + Duration::seconds(90) - moment, Duration::seconds(90));
    EXPECT_EQ(moment - Duration::milliseconds(1500), WallInstant::fromEpoch(Duration::milliseconds(1'699'999'998'500)));
    EXPECT_LT(moment, moment + Duration::fromAttoseconds(1));
    WallInstant later = moment;
    later += Duration::seconds(-60);
    EXPECT_EQ(moment - later, Duration::seconds(60));
    // A default-constructed instant is the Unix epoch; the reference date, 2001-01-01 00:00 UTC,
    // lies 978,307,200 s after it.
    EXPECT_EQ(WallInstant::referenceDate() - WallInstant(), Duration::seconds(978'307'200));

    const WallInstant latestWall = WallInstant::fromEpoch(testing_support::largest);
    EXPECT_EQ(latestWall.checkedAdd(Duration::fromAttoseconds(1)), std::nullopt);
    EXPECT_EQ(moment.checkedAdd(Duration::seconds(1)), moment + Duration::seconds(1));
    // The difference would be 1.7 billion seconds below the lowest duration used here, so it is
    // refused instead of wrapping.
    EXPECT_EQ(WallInstant::fromEpoch(-testing_support::largest).checkedSubtract(moment), std::nullopt);
    EXPECT_EQ(moment.checkedSubtract(WallInstant()), Duration::seconds(1'700'000'000));
}

TEST(WallInstantTests, SecondsSinceTheReferenceDateReadAndWriteWithinTheirRange) {
    const WallInstant instant = WallInstant::referenceDate() + Duration::milliseconds(700'000'000'250);
    // A quarter of a second is exact in binary, so plain equality of doubles is valid here.
    EXPECT_EQ(instant.secondsSinceReferenceDate(), 700'000'000.25);
    EXPECT_EQ(WallInstant::fromSecondsSinceReferenceDate(700'000'000.25), instant);
    EXPECT_EQ(WallInstant::fromSecondsSinceReferenceDate(-978'307'200), WallInstant());

    // The accepted range is half open: -2^63 is read, 2^63 is not.
    const double limit = std::ldexp(1.0, 63);
    // Taken in two steps because 2^63 itself does not fit the 64-bit argument of
    // Duration::seconds.
    EXPECT_EQ(WallInstant::fromSecondsSinceReferenceDate(-limit),
              WallInstant::referenceDate() - Duration::seconds(std::numeric_limits<std::int64_t>::max()) -
                  Duration::seconds(1));
    // The second value is the next double below -2^63, the nearest one that must be refused at
    // that end.
    for (const double refused : {limit, -std::nextafter(limit, INFINITY), std::nan(""),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(WallInstant::fromSecondsSinceReferenceDate(refused), std::nullopt) << refused;
    }
}

}  // namespace
}  // namespace nimbrel
