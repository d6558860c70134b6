/*
 * Checks the rules that decide whether media, timer and calendar content counts as live, and how
 * far playback has moved on. The rules receive the time as an argument, so the tests measure from
 * one fixed instant and need no clock. The table rows carry names that appear in the failure
 * messages.
 */
#include "core/lock/LockContentRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace nimbrel {
namespace {

using Phase = TimerSnapshot::Phase;
using PlayerState = MediaContent::PlayerState;

// Lies well after the reference date, so the offsets used below stay positive: 600 s earlier is
// still second 9,400.
const WallInstant now = WallInstant::referenceDate() + Duration::seconds(10'000);

// Both offsets are in seconds and negative ones lie in the past: eventAt(-600, 600) runs from
// second 9,400 to 10,600.
CalendarContent eventAt(double startFromNow, double endFromNow) {
    const double base = now.secondsSinceReferenceDate();
    return {.title = "Standup", .startDate = {base + startFromNow}, .endDate = {base + endFromNow}};
}

TEST(LockContentRulesTests, MediaCountsWhilePlayingOrPaused) {
    EXPECT_TRUE(LockContentRules::isLiveMedia(MediaContent{.state = PlayerState::playing}));
    EXPECT_TRUE(LockContentRules::isLiveMedia(MediaContent{.state = PlayerState::paused}));
    EXPECT_FALSE(LockContentRules::isLiveMedia(MediaContent{.state = PlayerState::stopped}));
    EXPECT_FALSE(LockContentRules::isLiveMedia(std::nullopt));
}

TEST(LockContentRulesTests, OnlyARunningOrPausedTimerIsLiveWithTheHubsTimeLeftFirst) {
    // The default of 90 s differs from the hub's 5 s, so a row reveals which of the two was used.
    const auto timer = [](Phase phase, std::optional<Duration> remainingWhenPaused = Duration::seconds(90)) {
        TimerSnapshot snapshot;
        snapshot.phase = phase;
        snapshot.remainingWhenPaused = remainingWhenPaused;
        return snapshot;
    };
    // The phase is checked before the time, so an idle timer is not live even with 5 s from the
    // hub. For a live one the hub's time wins, then the time when paused; with neither, the timer
    // stays live without a time.
    const struct {
        const char* name;
        TimerSnapshot snapshot;
        std::optional<Duration> hubRemaining;
        std::optional<LockTimerSnapshot> live;
    } cases[] = {
        {"idle", timer(Phase::idle), Duration::seconds(5), std::nullopt},
        {"finished", timer(Phase::finished), std::nullopt, std::nullopt},
        {"running, the hub's time", timer(Phase::running), Duration::seconds(5),
         LockTimerSnapshot{Phase::running, Duration::seconds(5)}},
        {"paused, the time when paused", timer(Phase::paused), std::nullopt,
         LockTimerSnapshot{Phase::paused, Duration::seconds(90)}},
        {"running, nothing known", timer(Phase::running, std::nullopt), std::nullopt,
         LockTimerSnapshot{Phase::running, std::nullopt}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockContentRules::liveTimer(c.snapshot, c.hubRemaining), c.live) << c.name;
    }
}

TEST(LockContentRulesTests, AnEventQualifiesWithinTheHourUntilItEnds) {
    // Both limits are exclusive: a start 3,540 s ahead qualifies and one 3,600 s ahead does not,
    // and an event ending at this very instant is already over.
    const struct {
        const char* name;
        CalendarContent event;
        bool imminent;
    } cases[] = {
        {"starts in 59 minutes", eventAt(3540, 7200), true},
        {"starts in exactly an hour", eventAt(3600, 7200), false},
        {"started, not ended", eventAt(-600, 600), true},
        {"ends now", eventAt(-600, 0), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockContentRules::isImminentEvent(c.event, now), c.imminent) << c.name;
    }
}

TEST(LockContentRulesTests, ACalendarCardOutlastsALoadingGapOfTenSecondsAtMost) {
    // Starts in 10 minutes and ends in 30, so the event itself never causes a refusal in the rows
    // that use it.
    const CalendarContent event = eventAt(600, 1800);
    // The age of the confirmation must lie from 0 to 10 s, both included: 10 is kept, 11 is too
    // old, and a confirmation 1 s ahead has age -1 and is refused.
    const struct {
        const char* name;
        CalendarContent event;
        bool enabled;
        bool loading;
        std::optional<WallInstant> confirmedAt;
        bool kept;
    } cases[] = {
        {"confirmed 10 s ago", event, true, true, now - Duration::seconds(10), true},
        {"confirmed just now", event, true, true, now, true},
        {"confirmed 11 s ago", event, true, true, now - Duration::seconds(11), false},
        {"confirmed in the future", event, true, true, now + Duration::seconds(1), false},
        {"never confirmed", event, true, true, std::nullopt, false},
        {"not loading", event, true, false, now, false},
        {"calendar off", event, false, true, now, false},
        {"event over", eventAt(-600, 0), true, true, now, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LockContentRules::keepsCalendarThroughLoading(c.event, c.enabled, c.loading, c.confirmedAt, now),
                  c.kept)
            << c.name;
    }
}

TEST(LockContentRulesTests, ThePositionMovesOnWhilePlayingAndStopsAtTheDuration) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const WallInstant later = now + Duration::seconds(5);
    // The position grows by the elapsed time while playing: 95 + 5 = 100, and 198 + 5 = 203 is cut
    // to 200. A negative elapsed time counts as zero, so 95 does not fall to 90. A negative or NaN
    // position becomes 0, and a NaN duration sets no limit, giving 10 + 5 = 15.
    const struct {
        const char* name;
        MediaContent content;
        WallInstant at;
        double position;
    } cases[] = {
        {"playing moves on",
         {.state = PlayerState::playing, .positionSeconds = 95, .durationSeconds = 200},
         later,
         100},
        {"paused stays", {.state = PlayerState::paused, .positionSeconds = 95, .durationSeconds = 200}, later, 95},
        {"clamped to the duration",
         {.state = PlayerState::playing, .positionSeconds = 198, .durationSeconds = 200},
         later,
         200},
        {"a moment before the capture does not go back",
         {.state = PlayerState::playing, .positionSeconds = 95},
         now - Duration::seconds(5),
         95},
        {"negative position", {.state = PlayerState::paused, .positionSeconds = -3}, later, 0},
        {"position not a number", {.state = PlayerState::paused, .positionSeconds = nan}, later, 0},
        {"duration not a number is no limit",
         {.state = PlayerState::playing, .positionSeconds = 10, .durationSeconds = nan},
         later,
         15},
    };
    for (const auto& c : cases) {
        // The second argument is the instant of capture and the third the instant asked about. A
        // NaN result would fail here, since NaN equals nothing.
        EXPECT_DOUBLE_EQ(LockContentRules::positionAt(c.content, now, c.at), c.position) << c.name;
    }
}

}  // namespace
}  // namespace nimbrel
