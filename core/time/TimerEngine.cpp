/*
 * Computes each next state of a countdown from the snapshot and the times passed in, keeping no
 * state of its own. A running snapshot holds its end twice: the monotonic deadline, which
 * remaining and fireIfDue measure against, and the wall deadline, from which restoreAfterLaunch
 * works out a monotonic one for a new run. Pausing swaps both for the time left, and resuming does
 * the reverse. Callers must keep the returned snapshot, since the one passed in is not changed.
 */
#include "core/time/TimerEngine.h"

#include <algorithm>

namespace nimbrel {

namespace {

using Phase = TimerSnapshot::Phase;

// Shifting the all-ones value right by one clears the sign bit, which leaves the largest signed
// count, 2^127 − 1.
constexpr Duration largestDuration = Duration::fromAttoseconds(static_cast<Int128>(~UInt128(0) >> 1));

// max(zero, deadline − now); a difference too large for a duration is the largest one.
Duration timeLeft(MonotonicInstant deadline, MonotonicInstant now) {
    if (deadline <= now) {
        return Duration::zero();
    }
    // The deadline is later than now here, so a failed subtraction can only mean a difference too
    // large, never one too small.
    return deadline.checkedSubtract(now).value_or(largestDuration);
}

TimerSnapshot finished(const TimerSnapshot& snapshot) {
    TimerSnapshot result = snapshot;
    result.phase = Phase::finished;
    result.monotonicDeadline.reset();
    result.wallDeadline.reset();
    return result;
}

}  // namespace

TimerSnapshot TimerEngine::start(Duration total, MonotonicInstant now, WallInstant wallNow) {
    const auto deadline = now.checkedAdd(total);
    const auto wallDeadline = wallNow.checkedAdd(total);
    if (!deadline || !wallDeadline) {
        return TimerSnapshot::idle();
    }
    return {Phase::running, total, *deadline, *wallDeadline, std::nullopt};
}

TimerSnapshot TimerEngine::pause(const TimerSnapshot& snapshot, MonotonicInstant now) {
    if (snapshot.phase != Phase::running || !snapshot.monotonicDeadline) {
        return snapshot;
    }
    TimerSnapshot result = snapshot;
    result.phase = Phase::paused;
    // Pausing after the deadline but before fireIfDue has seen it freezes zero, so the timer is
    // due as soon as it is resumed.
    result.remainingWhenPaused = timeLeft(*snapshot.monotonicDeadline, now);
    result.monotonicDeadline.reset();
    result.wallDeadline.reset();
    return result;
}

TimerSnapshot TimerEngine::resume(const TimerSnapshot& snapshot, MonotonicInstant now, WallInstant wallNow) {
    if (snapshot.phase != Phase::paused || !snapshot.remainingWhenPaused) {
        return snapshot;
    }
    const Duration remaining = *snapshot.remainingWhenPaused;
    // With 90 s left and now at 1,000 s, the new deadline is 1,090 s; the length of the pause does
    // not count.
    const auto deadline = now.checkedAdd(remaining);
    const auto wallDeadline = wallNow.checkedAdd(remaining);
    if (!deadline || !wallDeadline) {
        return snapshot;
    }
    TimerSnapshot result = snapshot;
    result.phase = Phase::running;
    result.monotonicDeadline = *deadline;
    result.wallDeadline = *wallDeadline;
    result.remainingWhenPaused.reset();
    return result;
}

TimerSnapshot TimerEngine::extend(const TimerSnapshot& snapshot, Duration extra, WallInstant /*wallNow*/) {
    const auto total = snapshot.total.checkedAdd(extra);
    if (snapshot.phase == Phase::running && snapshot.monotonicDeadline) {
        const auto deadline = snapshot.monotonicDeadline->checkedAdd(extra);
        const auto wallDeadline = snapshot.wallDeadline ? snapshot.wallDeadline->checkedAdd(extra)
                                                        : std::optional<WallInstant>();
        // An absent wall deadline stays absent; only one that was there and overflowed refuses the
        // change.
        if (!total || !deadline || (snapshot.wallDeadline && !wallDeadline)) {
            return snapshot;
        }
        TimerSnapshot result = snapshot;
        // The total grows with the deadline because restoreAfterLaunch caps the time left at it: a
        // 60 s timer extended by 30 s with 80 s left would otherwise come back with 60 s.
        result.total = *total;
        result.monotonicDeadline = *deadline;
        result.wallDeadline = wallDeadline;
        return result;
    }
    if (snapshot.phase == Phase::paused && snapshot.remainingWhenPaused) {
        const auto remaining = snapshot.remainingWhenPaused->checkedAdd(extra);
        if (!total || !remaining) {
            return snapshot;
        }
        TimerSnapshot result = snapshot;
        result.total = *total;
        result.remainingWhenPaused = *remaining;
        return result;
    }
    return snapshot;
}

std::optional<Duration> TimerEngine::remaining(const TimerSnapshot& snapshot, MonotonicInstant now) {
    switch (snapshot.phase) {
    case Phase::running:
        if (!snapshot.monotonicDeadline) {
            return std::nullopt;
        }
        return timeLeft(*snapshot.monotonicDeadline, now);
    case Phase::paused:
        return snapshot.remainingWhenPaused;
    case Phase::idle:
    case Phase::finished:
        break;
    }
    return std::nullopt;
}

TimerEngine::FireResult TimerEngine::fireIfDue(const TimerSnapshot& snapshot, MonotonicInstant now) {
    // A time equal to the deadline fires. The result is in the finished phase, so passing it in
    // again does not fire a second time.
    if (snapshot.phase != Phase::running || !snapshot.monotonicDeadline || now < *snapshot.monotonicDeadline) {
        return {snapshot, false};
    }
    return {finished(snapshot), true};
}

TimerEngine::RestoreResult TimerEngine::restoreAfterLaunch(const TimerSnapshot& snapshot, MonotonicInstant now,
                                                           WallInstant wallNow) {
    if (snapshot.phase != Phase::running) {
        TimerSnapshot result = snapshot;
        // A monotonic deadline counts from the origin of the run that made it and means nothing in
        // this one.
        result.monotonicDeadline.reset();
        return {result, false};
    }
    if (!snapshot.wallDeadline) {
        return {TimerSnapshot::idle(), false};
    }
    // A difference too large for a duration is the largest one: the total is less.
    const Duration wallLeft = *snapshot.wallDeadline <= wallNow
                                  ? Duration::zero()
                                  : snapshot.wallDeadline->checkedSubtract(wallNow).value_or(largestDuration);
    // A wall clock set back since the timer started would otherwise stretch the countdown.
    const Duration left = std::min(wallLeft, snapshot.total);
    // A zero or negative total ends here too, even when the wall deadline is still ahead.
    if (left <= Duration::zero()) {
        return {finished(snapshot), true};
    }
    const auto deadline = now.checkedAdd(left);
    if (!deadline) {
        return {TimerSnapshot::idle(), false};
    }
    TimerSnapshot result = snapshot;
    result.monotonicDeadline = *deadline;
    if (left < wallLeft) {
        // The cap applied, so the wall deadline moves to match: with a total of 60 s, a deadline
        // at 1,000 s and the clock at 700 s, 300 s becomes 60 s and the deadline 760 s.
        result.wallDeadline = wallNow + left;
    }
    return {result, false};
}

}  // namespace nimbrel
