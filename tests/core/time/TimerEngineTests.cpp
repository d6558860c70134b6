/*
 * Tests a timer whose state is a plain snapshot: each operation takes a snapshot and the current
 * time and returns a new one. A running timer carries two deadlines, one on the monotonic clock
 * for counting down and one on the wall clock, which restoring after a launch relies on because
 * monotonic instants do not carry over between runs. A paused timer carries the time left instead.
 * Operations that do not apply to a state, or whose result would overflow, return the snapshot as
 * it was, while start and restore fall back to idle on overflow.
 */
#include "core/time/TimerEngine.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/support/TimeValues.h"

namespace nimbrel {
namespace {

using Phase = TimerSnapshot::Phase;

using testing_support::at;
using testing_support::seconds;

const WallInstant wallStart = WallInstant::referenceDate() + seconds(700'000'000);  // in 2023
using testing_support::largest;
using testing_support::latest;

// These three builders fill just the fields that belong to a phase. Comparing against them
// therefore also checks that an operation cleared the fields of the phase it left.
TimerSnapshot running(Duration total, MonotonicInstant deadline, std::optional<WallInstant> wallDeadline) {
    return {Phase::running, total, deadline, wallDeadline, std::nullopt};
}

TimerSnapshot paused(Duration total, Duration left) {
    return {Phase::paused, total, std::nullopt, std::nullopt, left};
}

TimerSnapshot finishedTimer(Duration total) {
    return {Phase::finished, total, std::nullopt, std::nullopt, std::nullopt};
}

TEST(TimerEngineTests, StartRunsUntilBothDeadlines) {
    EXPECT_EQ(TimerEngine::start(seconds(300), at(10), wallStart),
              running(seconds(300), at(310), wallStart + seconds(300)));
    // A zero total is due at once.
    const auto zero = TimerEngine::start(Duration::zero(), at(10), wallStart);
    // Due means now is at or past the deadline, so a timer started with nothing to run fires at
    // its starting instant.
    EXPECT_TRUE(TimerEngine::fireIfDue(zero, at(10)).fired);
}

TEST(TimerEngineTests, PauseFreezesTheTimeLeftAndResumeContinuesIt) {
    // The clocks disagree here: at 40 s the monotonic deadline leaves 60 s, whereas the wall
    // deadline is 90 s after wallStart. The frozen value must come from the monotonic one.
    const auto timer = running(seconds(300), at(100), wallStart + seconds(90));
    const auto frozen = TimerEngine::pause(timer, at(40));
    EXPECT_EQ(frozen, paused(seconds(300), seconds(60)));
    // While paused, the time left ignores the instant passed in.
    EXPECT_EQ(TimerEngine::remaining(frozen, at(1000)), seconds(60));

    // Both deadlines are rebuilt from the 60 s left, so the earlier wall deadline of 90 s is not
    // brought back. Resuming at 500 s gives 560 s, and a wall clock at 7 s gives 67 s.
    EXPECT_EQ(TimerEngine::resume(frozen, at(40), wallStart), running(seconds(300), at(100), wallStart + seconds(60)));
    EXPECT_EQ(TimerEngine::resume(frozen, at(500), wallStart + seconds(7)),
              running(seconds(300), at(560), wallStart + seconds(67)));

    // Pausing after the deadline freezes zero, not a negative time.
    EXPECT_EQ(TimerEngine::pause(running(seconds(8), at(8), wallStart), at(10)), paused(seconds(8), Duration::zero()));
}

TEST(TimerEngineTests, PauseAndResumeLeaveOtherStatesUnchanged) {
    // Has a wall deadline but no monotonic one. Pause must not derive the time left from the wall
    // clock.
    const TimerSnapshot runningWithoutDeadline{Phase::running, seconds(60), std::nullopt, wallStart, std::nullopt};
    const TimerSnapshot pausedWithoutTimeLeft{Phase::paused, seconds(60), std::nullopt, std::nullopt, std::nullopt};
    const TimerSnapshot notPausable[] = {TimerSnapshot::idle(), finishedTimer(seconds(60)), runningWithoutDeadline,
                                         paused(seconds(60), seconds(5))};
    for (const auto& snapshot : notPausable) {
        EXPECT_EQ(TimerEngine::pause(snapshot, at(5)), snapshot);
    }
    const TimerSnapshot notResumable[] = {TimerSnapshot::idle(), finishedTimer(seconds(60)), pausedWithoutTimeLeft,
                                          running(seconds(60), at(70), wallStart)};
    for (const auto& snapshot : notResumable) {
        EXPECT_EQ(TimerEngine::resume(snapshot, at(5), wallStart), snapshot);
    }
}

// Total and time left grow by the same amount: a pause with 30 of 300 s left becomes 90 of 360 s.
// An absent wall deadline stays absent, and a snapshot lacking the field its phase counts by comes
// back unchanged.
TEST(TimerEngineTests, ExtendAddsTimeToRunningAndPausedTimers) {
    const struct {
        const char* name;
        TimerSnapshot before;
        TimerSnapshot after;
    } cases[] = {
        {"paused", paused(seconds(300), seconds(30)), paused(seconds(360), seconds(90))},
        {"running", running(seconds(300), at(400), wallStart + seconds(100)),
         running(seconds(360), at(460), wallStart + seconds(160))},
        {"running without wall deadline", running(seconds(300), at(400), std::nullopt),
         running(seconds(360), at(460), std::nullopt)},
        {"idle", TimerSnapshot::idle(), TimerSnapshot::idle()},
        {"finished", finishedTimer(seconds(300)), finishedTimer(seconds(300))},
        {"running without monotonic deadline",
         {Phase::running, seconds(300), std::nullopt, wallStart, std::nullopt},
         {Phase::running, seconds(300), std::nullopt, wallStart, std::nullopt}},
        {"paused without time left",
         {Phase::paused, seconds(300), std::nullopt, std::nullopt, std::nullopt},
         {Phase::paused, seconds(300), std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        // The wall deadline moves from its stored value, whatever the wall clock says now.
        EXPECT_EQ(TimerEngine::extend(c.before, seconds(60), wallStart + seconds(5000)), c.after) << c.name;
    }
}

// Zero and absent mean different things: zero is a running timer past its deadline, absent is a
// snapshot with no countdown to measure.
TEST(TimerEngineTests, RemainingIsNeverNegativeAndAbsentWhenNothingCountsDown) {
    const auto timer = running(seconds(300), at(100), wallStart);
    EXPECT_EQ(TimerEngine::remaining(timer, at(40)), seconds(60));
    EXPECT_EQ(TimerEngine::remaining(timer, at(140)), Duration::zero());
    EXPECT_EQ(TimerEngine::remaining({Phase::running, seconds(300), std::nullopt, wallStart, std::nullopt}, at(1)),
              std::nullopt);
    EXPECT_EQ(TimerEngine::remaining(TimerSnapshot::idle(), at(1)), std::nullopt);
    EXPECT_EQ(TimerEngine::remaining(finishedTimer(seconds(300)), at(1)), std::nullopt);
}

TEST(TimerEngineTests, FiresOnceAtTheDeadline) {
    const auto timer = running(seconds(300), at(100), wallStart);
    // One attosecond early must leave the snapshot untouched as well as report no firing.
    EXPECT_EQ(TimerEngine::fireIfDue(timer, at(100) - Duration::fromAttoseconds(1)),
              (TimerEngine::FireResult{timer, false}));
    const auto fired = TimerEngine::fireIfDue(timer, at(100));
    EXPECT_EQ(fired, (TimerEngine::FireResult{finishedTimer(seconds(300)), true}));
    // The caller has to keep the returned snapshot: its finished phase is what prevents a second
    // firing.
    EXPECT_FALSE(TimerEngine::fireIfDue(fired.snapshot, at(200)).fired);
    // A pause with nothing left still does not fire, because only running timers can come due.
    EXPECT_FALSE(TimerEngine::fireIfDue(paused(seconds(300), Duration::zero()), at(200)).fired);
}

// The time left is the stored wall deadline minus the wall clock, capped at the total, and the new
// monotonic deadline is now plus that. With 90 s left at 2 s the result is 92 s. With the clock
// set back an hour, 3600 s is capped to 300 s and gives 302 s. A total of -5 s caps the time left
// below zero, so the timer finishes at once. The flag is true when the deadline passed between
// runs.
TEST(TimerEngineTests, RestoreCarriesATimerIntoTheNewRun) {
    const MonotonicInstant staleDeadline = at(123456);  // from the previous run's clock
    const struct {
        const char* name;
        TimerSnapshot stored;
        TimerEngine::RestoreResult expected;
    } cases[] = {
        {"90 s left",
         running(seconds(300), staleDeadline, wallStart + seconds(90)),
         {running(seconds(300), at(92), wallStart + seconds(90)), false}},
        {"fractional time left",
         running(seconds(300), staleDeadline, wallStart + Duration::milliseconds(250)),
         {running(seconds(300), at(2) + Duration::milliseconds(250), wallStart + Duration::milliseconds(250)), false}},
        {"deadline now", running(seconds(300), staleDeadline, wallStart), {finishedTimer(seconds(300)), true}},
        {"deadline passed",
         running(seconds(300), staleDeadline, wallStart - seconds(3600)),
         {finishedTimer(seconds(300)), true}},
        {"no wall deadline", running(seconds(300), staleDeadline, std::nullopt), {TimerSnapshot::idle(), false}},
        {"paused",
         {Phase::paused, seconds(300), staleDeadline, std::nullopt, seconds(30)},
         {paused(seconds(300), seconds(30)), false}},
        {"finished", finishedTimer(seconds(300)), {finishedTimer(seconds(300)), false}},
        {"idle", TimerSnapshot::idle(), {TimerSnapshot::idle(), false}},
        // The wall clock was set back an hour: the countdown restarts from its total, not from an hour.
        {"clock set back",
         running(seconds(300), staleDeadline, wallStart + seconds(3600)),
         {running(seconds(300), at(302), wallStart + seconds(300)), false}},
        {"negative total",
         running(seconds(-5), staleDeadline, wallStart + seconds(10)),
         {finishedTimer(seconds(-5)), true}},
    };
    for (const auto& c : cases) {
        // Every case is restored at 2 s on the new monotonic clock, with the wall clock at
        // wallStart.
        EXPECT_EQ(TimerEngine::restoreAfterLaunch(c.stored, at(2), wallStart), c.expected) << c.name;
    }
}

// Each refusal below isolates one sum that does not fit, and the whole change is dropped rather
// than applied in part.
TEST(TimerEngineTests, ChangesThatWouldOverflowAreRefused) {
    const auto nearEnd = running(seconds(300), latest - seconds(1), wallStart);
    EXPECT_EQ(TimerEngine::extend(nearEnd, seconds(60), wallStart), nearEnd);
    // The time left could grow to 90 s without trouble; it is the total that has no room.
    const auto hugeTotal = paused(largest, seconds(30));
    EXPECT_EQ(TimerEngine::extend(hugeTotal, seconds(60), wallStart), hugeTotal);
    const auto longPause = paused(largest, largest);
    EXPECT_EQ(TimerEngine::resume(longPause, at(1), wallStart), longPause);
    // Start has no earlier snapshot to return, so it gives idle.
    EXPECT_EQ(TimerEngine::start(largest, at(1), wallStart), TimerSnapshot::idle());
    const WallInstant latestWall = WallInstant::fromEpoch(largest);
    EXPECT_EQ(TimerEngine::start(seconds(60), at(1), latestWall), TimerSnapshot::idle());
    // The monotonic deadline could move to 460 s, but the wall deadline has one second of room.
    // Neither may move alone.
    const auto wallNearEnd = running(seconds(300), at(400), latestWall - seconds(1));
    EXPECT_EQ(TimerEngine::extend(wallNearEnd, seconds(60), wallStart), wallNearEnd);
    // The time left fits a duration, but adding it to the latest instant does not, so there is no
    // deadline to count towards and restore gives idle without firing.
    EXPECT_EQ(TimerEngine::restoreAfterLaunch(running(largest, at(1), wallStart + seconds(1'000'000'000'000'000'000)),
                                              latest, wallStart),
              (TimerEngine::RestoreResult{TimerSnapshot::idle(), false}));
    // A wall deadline further away than any duration leaves the whole total to run.
    const WallInstant earliestWall = WallInstant::fromEpoch(-largest);
    // The difference of the two wall instants overflows. Treated as longer than the total, it is
    // capped to 300 s, giving a deadline of 302 s.
    EXPECT_EQ(TimerEngine::restoreAfterLaunch(running(seconds(300), at(1), latestWall), at(2), earliestWall),
              (TimerEngine::RestoreResult{running(seconds(300), at(302), earliestWall + seconds(300)), false}));
    // Time left that does not fit a duration is the largest one, never a wrapped negative.
    EXPECT_EQ(TimerEngine::remaining(running(largest, latest, wallStart), at(-1)), largest);
}

}  // namespace
}  // namespace nimbrel
