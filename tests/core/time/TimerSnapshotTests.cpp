#include "core/time/TimerSnapshot.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using Phase = TimerSnapshot::Phase;

constexpr MonotonicInstant deadline = MonotonicInstant::fromOrigin(Duration::seconds(2));

TEST(TimerSnapshotTests, WritesCompactJSONWithOnlyThePresentKeys) {
    const struct {
        TimerSnapshot snapshot;
        const char* text;
    } cases[] = {
        {TimerSnapshot::idle(), R"({"phase":"idle","total":[0,0]})"},
        {{Phase::paused, Duration::seconds(300), std::nullopt, std::nullopt, Duration::seconds(120)},
         R"({"phase":"paused","remainingWhenPaused":[6,9319535557742690304],"total":[16,4852094820647174144]})"},
        {{Phase::running, Duration::seconds(5), MonotonicInstant::fromOrigin(Duration::seconds(-1)), 700000000.5,
          std::nullopt},
         R"({"monotonicDeadline":[-1,17446744073709551616],"phase":"running","total":[0,5000000000000000000],)"
         R"("wallDeadline":700000000.5})"},
        {{Phase::finished, Duration::seconds(5), std::nullopt, std::nullopt, std::nullopt},
         R"({"phase":"finished","total":[0,5000000000000000000]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.snapshot.toJSON(), c.text);
        EXPECT_EQ(TimerSnapshot::fromJSON(c.text), c.snapshot) << c.text;
    }
}

TEST(TimerSnapshotTests, WallDeadlinesRoundTripExactly) {
    for (const double wall : {0.1, -978307200.0, 788918400.123456789, 1e15 + 0.5}) {
        const TimerSnapshot snapshot{Phase::running, Duration::seconds(1), deadline, wall, std::nullopt};
        EXPECT_EQ(TimerSnapshot::fromJSON(snapshot.toJSON().value()), snapshot) << wall;
    }
}

TEST(TimerSnapshotTests, RefusesToWriteAWallDeadlineJSONCannotHold) {
    for (const double wall : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const TimerSnapshot snapshot{Phase::running, Duration::seconds(1), deadline, wall, std::nullopt};
        EXPECT_EQ(snapshot.toJSON(), std::nullopt);
    }
}

TEST(TimerSnapshotTests, ReadsKeysInAnyOrderWithNullsAsAbsentAndUnknownKeysIgnored) {
    const TimerSnapshot paused{Phase::paused, Duration::seconds(300), std::nullopt, std::nullopt,
                               Duration::seconds(120)};
    const char* texts[] = {
        R"({"phase":"paused","total":[16,4852094820647174144],"remainingWhenPaused":[6,9319535557742690304]})",
        R"( { "remainingWhenPaused" : [6, 9319535557742690304], "wallDeadline" : null,
              "monotonicDeadline" : null, "total" : [16, 4852094820647174144], "phase" : "paused",
              "note" : {"deep": [[["[[[[ brackets in a text do not nest ]]]]"]]]} } )",
    };
    for (const char* text : texts) {
        EXPECT_EQ(TimerSnapshot::fromJSON(text), paused) << text;
    }
    EXPECT_EQ(TimerSnapshot::fromJSON(R"({"phase":"running","total":[0,1],"wallDeadline":700000000})")->wallDeadline,
              700000000.0);
}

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
    for (const TimerSnapshot& edge :
         {TimerSnapshot{Phase::paused, longest, std::nullopt, std::nullopt, longest},
          TimerSnapshot{Phase::paused, Duration::zero(), std::nullopt, std::nullopt, Duration::zero()}}) {
        EXPECT_EQ(TimerSnapshot::fromJSON(edge.toJSON().value()), edge);
    }
}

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
        R"({"phase":"idle","total":[0,0]} trailing)",
        std::string(100000, '[') + std::string(100000, ']'),
        R"({"phase":"idle","total":[0,0],"x":)" + std::string(100000, '{'),
    };
    for (const auto& text : cases) {
        EXPECT_EQ(TimerSnapshot::fromJSON(text), std::nullopt) << text.substr(0, 80);
    }
}

}  // namespace
}  // namespace nimbrel
