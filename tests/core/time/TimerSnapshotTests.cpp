/*
 * Checks that a TimerSnapshot survives the trip to JSON text and back, and that text breaking its
 * rules is refused as a whole. Both directions report failure through an empty optional, so a
 * refused write or read compares equal to std::nullopt. The tests first fix the exact text of some
 * snapshots, then feed fromJSON text at and past the edges of each value's range. Durations travel
 * as a pair of integers, whereas the wall deadline travels as a floating-point number of seconds
 * since the reference date.
 */
#include "core/time/TimerSnapshot.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace nimbrel {
namespace {

using Phase = TimerSnapshot::Phase;

// A monotonic deadline that is valid by itself, so that in the refusal test below the wall
// deadline alone is the reason nothing is written.
constexpr MonotonicInstant deadline = MonotonicInstant::fromOrigin(Duration::seconds(2));

// The comparison is on the whole text, so it also fixes the key order (alphabetical), the absence
// of spaces and the omission of empty fields. A change to any of these fails here even if the
// result would still parse.
TEST(TimerSnapshotTests, WritesCompactJSONWithOnlyThePresentKeys) {
    const struct {
        // A duration is written as [high, low], meaning high * 2^64 + low attoseconds, with a
        // signed high half and an unsigned low half. 120 s is 6 * 2^64 + 9319535557742690304 =
        // 1.2e20. For -1 s the high half is -1 and the low half is 2^64 - 10^18 =
        // 17446744073709551616.
        TimerSnapshot snapshot;
        const char* text;
    } cases[] = {
        {TimerSnapshot::idle(), R"({"phase":"idle","total":[0,0]})"},
        {{Phase::paused, Duration::seconds(300), std::nullopt, std::nullopt, Duration::seconds(120)},
         R"({"phase":"paused","remainingWhenPaused":[6,9319535557742690304],"total":[16,4852094820647174144]})"},
        {{Phase::running, Duration::seconds(5), MonotonicInstant::fromOrigin(Duration::seconds(-1)),
          WallInstant::referenceDate() + Duration::milliseconds(700'000'000'500), std::nullopt},
         R"({"monotonicDeadline":[-1,17446744073709551616],"phase":"running","total":[0,5000000000000000000],)"
         R"("wallDeadline":700000000.5})"},
        {{Phase::finished, Duration::seconds(5), std::nullopt, std::nullopt, std::nullopt},
         R"({"phase":"finished","total":[0,5000000000000000000]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.snapshot.toJSON(), c.text);
        // The same text must read back to the same snapshot, so a mistake shared by writer and
        // reader still shows against the literal.
        EXPECT_EQ(TimerSnapshot::fromJSON(c.text), c.snapshot) << c.text;
    }
}

TEST(TimerSnapshotTests, WallDeadlinesRoundTripExactly) {
    // Numbers whose nearest attosecond count reads back as a neighbouring number unless both conversions
    // round once, and the edges of the range.
    const char* numbers[] = {
        "0.1",        "0.0023615139160695965", "0.0040491156812190975", "1.0000000000000002", "788918400.123456789",
        "-978307200", "1000000000000000.5",    "-9223372036854775808",  "9223372036854774784"};
    // 1.0000000000000002 is the next double after 1, -9223372036854775808 is -2^63, the lowest
    // second accepted, and 9223372036854774784 is 2^63 - 1024, the largest double below the
    // excluded upper end.
    for (const char* number : numbers) {
        // The number is pasted in as decimal text, so the reader's own conversion from decimal is
        // part of what is tested.
        const std::string text = std::string(R"({"phase":"running","total":[0,1],"wallDeadline":)") + number + "}";
        const auto snapshot = TimerSnapshot::fromJSON(text);
        ASSERT_TRUE(snapshot) << number;
        const std::string written = snapshot->toJSON().value();
        // Compares snapshots rather than texts: the attosecond count has to be stable, while the
        // decimal spelling may differ from the one put in.
        EXPECT_EQ(TimerSnapshot::fromJSON(written), snapshot) << number;
        // Numbers coarser than an attosecond are written back as they were.
        const double read = nlohmann::json::parse(text)["wallDeadline"].get<double>();
        // From 0.01 upwards neighbouring doubles lie at least 2^-59 s apart, about 1.7
        // attoseconds, so each has an attosecond count of its own. The two inputs near 0.002 and
        // 0.004 are spaced more finely than that, so several doubles can share one count and only
        // the snapshot comparison above applies to them.
        if (std::abs(read) > 0.01) {
            EXPECT_EQ(nlohmann::json::parse(written)["wallDeadline"].get<double>(), read);
        }
    }
}

TEST(TimerSnapshotTests, RefusesToWriteAWallDeadlineNoFileCouldCarryBack) {
    // 2^63 - 1 seconds, the most that fits the integer argument. Instants further out than this
    // have to be built by adding durations.
    const Duration longest = Duration::seconds(std::numeric_limits<std::int64_t>::max());
    // The first instant is exactly 2^63 s after the reference date, the first value the reader
    // refuses; the second is 2^64 - 2 s before it, far below the lower end of -2^63.
    for (const WallInstant wall : {WallInstant::referenceDate() + longest + Duration::seconds(1),
                                   WallInstant::referenceDate() - longest - longest}) {
        const TimerSnapshot snapshot{Phase::running, Duration::seconds(1), deadline, wall, std::nullopt};
        // The whole write is refused; the snapshot is not written with the deadline left out,
        // which would read back as a different one.
        EXPECT_EQ(snapshot.toJSON(), std::nullopt);
    }
}

TEST(TimerSnapshotTests, ReadsKeysInAnyOrderWithNullsAsAbsentAndUnknownKeysIgnored) {
    const TimerSnapshot paused{Phase::paused, Duration::seconds(300), std::nullopt, std::nullopt,
                               Duration::seconds(120)};
    // The second text puts whitespace between the tokens, gives null for both deadlines and
    // carries an unknown nested key. Its quoted brackets must not count towards nesting depth,
    // which matters because very deep nesting is refused further down.
    const char* texts[] = {
        R"({"phase":"paused","total":[16,4852094820647174144],"remainingWhenPaused":[6,9319535557742690304]})",
        R"( { "remainingWhenPaused" : [6, 9319535557742690304], "wallDeadline" : null,
              "monotonicDeadline" : null, "total" : [16, 4852094820647174144], "phase" : "paused",
              "note" : {"deep": [[["[[[[ brackets in a text do not nest ]]]]"]]]} } )",
    };
    for (const char* text : texts) {
        EXPECT_EQ(TimerSnapshot::fromJSON(text), paused) << text;
    }
    // A wall deadline written as a JSON integer, without a fraction, is accepted as well.
    EXPECT_EQ(TimerSnapshot::fromJSON(R"({"phase":"running","total":[0,1],"wallDeadline":700000000})")->wallDeadline,
              WallInstant::referenceDate() + Duration::seconds(700'000'000));
}

// The total must lie between zero and longestTime, and the remaining time between zero and the
// total. [-1,18446744073709551615] is minus one attosecond, the smallest step below zero, and
// [16,4852094820647174145] is one attosecond more than the total of 300 s.
TEST(TimerSnapshotTests, TimesOutsideTheTimersRangeAreUnreadable) {
    // 300 s is [16,4852094820647174144]; 2^63 s, one second past the longest timer, is [500000000000000000,0].
    const char* cases[] = {
        R"({"phase":"idle","total":[-1,13446744073709551616]})",
        R"({"phase":"running","total":[-1,18446744073709551615],"wallDeadline":700000000})",
        R"({"phase":"finished","total":[500000000000000000,0]})",
        R"({"phase":"paused","total":[16,4852094820647174144],"remainingWhenPaused":[-1,18446744073709551615]})",
        R"({"phase":"paused","total":[16,4852094820647174144],"remainingWhenPaused":[222222222222222222,0]})",
        R"({"phase":"paused","total":[16,4852094820647174144],"remainingWhenPaused":[16,4852094820647174145]})",
        R"({"phase":"paused","total":[500000000000000000,0],"remainingWhenPaused":[500000000000000000,0]})",
    };
    for (const char* text : cases) {
        EXPECT_EQ(TimerSnapshot::fromJSON(text), std::nullopt) << text;
    }
    // The edges of the range still read.
    const Duration longest = TimerSnapshot::longestTime;
    // Both bounds are inclusive: remaining time may equal the total, and a total of zero is
    // allowed.
    for (const TimerSnapshot& edge :
         {TimerSnapshot{Phase::paused, longest, std::nullopt, std::nullopt, longest},
          TimerSnapshot{Phase::paused, Duration::zero(), std::nullopt, std::nullopt, Duration::zero()}}) {
        EXPECT_EQ(TimerSnapshot::fromJSON(edge.toJSON().value()), edge);
    }
}

// Each text breaks one expectation: the JSON syntax, an object at the top, the two required keys,
// the case-sensitive phase names, or the type and range of a value. In a pair, 9223372036854775808
// is one too many for the signed high half and 18446744073709551616 one too many for the unsigned
// low half. For the wall deadline, -9223372036854777856 is the next double below -2^63, and 1e400
// overflows a double. The last two texts nest 100,000 levels and must be refused without
// exhausting the stack.
TEST(TimerSnapshotTests, DamagedFilesAreUnreadable) {
    const std::string cases[] = {
        "",
        "{",
        "not json",
        "null",
        "42",
        R"("idle")",
        R"([{"phase":"idle","total":[0,0]}])",
        R"({"total":[0,0]})",
        R"({"phase":"idle"})",
        R"({"phase":"Idle","total":[0,0]})",
        R"({"phase":"stopped","total":[0,0]})",
        R"({"phase":1,"total":[0,0]})",
        R"({"phase":"idle","total":null})",
        R"({"phase":"idle","total":[0]})",
        R"({"phase":"idle","total":[0,0,0]})",
        R"({"phase":"idle","total":"300"})",
        R"({"phase":"idle","total":[0.5,0]})",
        R"({"phase":"idle","total":[0,-1]})",
        R"({"phase":"idle","total":[9223372036854775808,0]})",
        R"({"phase":"idle","total":[0,18446744073709551616]})",
        R"({"phase":"paused","total":[0,0],"remainingWhenPaused":{}})",
        R"({"phase":"running","total":[0,0],"monotonicDeadline":5})",
        R"({"phase":"running","total":[0,0],"wallDeadline":"700000000"})",
        R"({"phase":"running","total":[0,0],"wallDeadline":[700000000]})",
        R"({"phase":"running","total":[0,0],"wallDeadline":1e400})",
        R"({"phase":"running","total":[0,0],"wallDeadline":-1e400})",
        R"({"phase":"running","total":[0,0],"wallDeadline":9223372036854775808})",
        R"({"phase":"running","total":[0,0],"wallDeadline":-9223372036854777856})",
        R"({"phase":"idle","total":[0,0]} trailing)",
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"phase":"idle","total":[0,0],"x":)" + std::string(100000, '{'),
    };
    for (const auto& text : cases) {
        // The message is cut to 80 characters because the nested texts run to 100,000 characters
        // and more.
        EXPECT_EQ(TimerSnapshot::fromJSON(text), std::nullopt) << text.substr(0, 80);
    }
}

}  // namespace
}  // namespace nimbrel
