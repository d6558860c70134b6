/*
 * Pins down the signed 128-bit attosecond count behind a duration at its edges: splitting into
 * seconds and remainder, conversion to and from double, overflow, and the JSON form. Most tests
 * walk a table of durations with their expected values. The extreme values of the 128-bit integer
 * appear throughout, since that is where rounding and carrying are easiest to get wrong.
 */
#include "core/time/Duration.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

using nlohmann::json;

// The split truncates toward zero, so both parts share the sign of the count: -1500 ms gives -1 s
// and -0.5 s, not -2 s and +0.5 s. Below one second the sign survives in the remainder alone, as
// -500 ms shows.
TEST(DurationTests, ComponentsAndTimeIntervalCarryTheSignOfTheWholeCount) {
    struct Case {
        Duration duration;
        std::int64_t wholeSeconds;
        std::int64_t remainder;
        double timeInterval;
    };
    const Case cases[] = {
        {Duration::milliseconds(1500), 1, 500'000'000'000'000'000, 1.5},
        {Duration::milliseconds(-500), 0, -500'000'000'000'000'000, -0.5},
        {Duration::milliseconds(-1500), -1, -500'000'000'000'000'000, -1.5},
        {Duration::fromAttoseconds(-1), 0, -1, -1e-18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeInterval);
        EXPECT_EQ(c.duration.wholeSeconds(), c.wholeSeconds);
        EXPECT_EQ(c.duration.attosecondRemainder(), c.remainder);
        EXPECT_DOUBLE_EQ(c.duration.timeInterval(), c.timeInterval);
    }
}

TEST(DurationTests, TimeIntervalIsTheNearestDouble) {
    struct Case {
        Duration duration;
        double timeInterval;
    };
    // Adding the whole seconds and the scaled remainder rounds twice and misses the first two.
    const Case cases[] = {
        {Duration::fromAttoseconds(-183'940'189'059'960'155), -0.18394018905996015},
        {Duration::fromAttoseconds(498'769'664'861'621'010), 0.498769664861621},
        {Duration::seconds(1'700'000'000) + Duration::fromAttoseconds(123'456'789), 1'700'000'000.0},
        {Duration::fromAttoseconds(std::numeric_limits<Int128>::max()), 1.7014118346046924e20},
        {Duration::fromAttoseconds(std::numeric_limits<Int128>::min()), -1.7014118346046924e20},
    };
    for (const Case& c : cases) {
        // Exact equality is needed here: EXPECT_DOUBLE_EQ tolerates a few units in the last place
        // and would let a doubly rounded result pass. In the third case neighbouring doubles lie
        // about 2.4e-7 apart, so the extra 1.2e-10 s must vanish.
        EXPECT_EQ(c.duration.timeInterval(), c.timeInterval) << c.timeInterval;
    }
}

TEST(DurationTests, FromSecondsRoundsToTheNearestAttosecondAndRefusesWhatDoesNotFit) {
    EXPECT_EQ(Duration::fromSeconds(1.5), Duration::milliseconds(1500));
    EXPECT_EQ(Duration::fromSeconds(-0.25), Duration::milliseconds(-250));
    EXPECT_EQ(Duration::fromSeconds(300.0), Duration::seconds(300));
    // Refusal starts before the count itself would overflow: 1e19 s is 1e37 attoseconds, below the
    // 128-bit limit of about 1.7e38, but above the largest signed 64-bit number of seconds, about
    // 9.22e18.
    for (const double refused : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e19, -1e19}) {
        EXPECT_EQ(Duration::fromSeconds(refused), std::nullopt) << refused;
    }
}

// Checked operations return nothing on overflow, while saturating addition stops at the end it ran
// past. Results in range must be the plain sum, also when the operands differ in sign.
TEST(DurationTests, CheckedArithmeticReportsOverflow) {
    const Duration largest = Duration::fromAttoseconds(std::numeric_limits<Int128>::max());
    const Duration smallest = Duration::fromAttoseconds(std::numeric_limits<Int128>::min());
    EXPECT_EQ(largest.checkedAdd(Duration::fromAttoseconds(1)), std::nullopt);
    EXPECT_EQ(smallest.checkedSubtract(Duration::fromAttoseconds(1)), std::nullopt);
    EXPECT_EQ(Duration::seconds(1).checkedAdd(Duration::seconds(2)), Duration::seconds(3));
    EXPECT_EQ(Duration::seconds(1).checkedSubtract(Duration::seconds(2)), Duration::seconds(-1));

    EXPECT_EQ(largest.saturatingAdd(Duration::seconds(1)), largest);
    EXPECT_EQ(Duration::seconds(10).saturatingAdd(largest), largest);
    EXPECT_EQ(smallest.saturatingAdd(Duration::seconds(-1)), smallest);
    EXPECT_EQ(Duration::seconds(1).saturatingAdd(Duration::seconds(-3)), Duration::seconds(-2));
}

// The count equals high * 2^64 + low. For 300 s, 16 * 2^64 + 4852094820647174144 is 3e20. Negative
// counts follow two's complement, so -1 becomes a high half of -1 and a low half of 2^64 - 1.
TEST(DurationTests, JSONFormIsTheHighSignedAndLowUnsignedHalves) {
    struct Case {
        Duration duration;
        const char* text;
    };
    const Case cases[] = {
        {Duration::zero(), "[0,0]"},
        {Duration::seconds(5), "[0,5000000000000000000]"},
        {Duration::seconds(300), "[16,4852094820647174144]"},
        {Duration::fromAttoseconds(-1), "[-1,18446744073709551615]"},
        {Duration::seconds(-5), "[-1,13446744073709551616]"},
        {Duration::fromAttoseconds(std::numeric_limits<Int128>::min()), "[-9223372036854775808,0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json(c.duration).dump(), c.text);
        // Parsing the expected text, not the dumped one, checks reading independently of writing.
        EXPECT_EQ(json::parse(c.text).get<Duration>(), c.duration);
    }
}

TEST(DurationTests, MalformedJSONIsRefused) {
    // The last three stay integral but leave their half's range: a negative low half, a high half
    // of 2^63 and a low half of 2^64.
    for (const char* text : {"null", "5", "\"5\"", "{}", "[]", "[0]", "[0,1,2]", "[0.5,0]", "[0,1.5]", "[\"0\",0]",
                             "[0,null]", "[0,-1]", "[9223372036854775808,0]", "[0,18446744073709551616]"}) {
        EXPECT_THROW(json::parse(text).get<Duration>(), json::exception) << text;
    }
}

}  // namespace
}  // namespace nimbrel
