#pragma once

#include <optional>

#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"
#include "core/time/TimerSnapshot.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// Every change of the countdown timer, as pure functions of the current snapshot and the time the
// caller passes in: `now` on the monotonic clock of this run, `wallNow` on the wall clock. A change
// whose deadline or total would not fit a duration is refused: the snapshot comes back unchanged (idle
// for start).
class TimerEngine {
public:
    struct FireResult {
        TimerSnapshot snapshot;
        bool fired = false;

        bool operator==(const FireResult&) const = default;
    };

    struct RestoreResult {
        TimerSnapshot snapshot;
        bool firedWhileAway = false;

        bool operator==(const RestoreResult&) const = default;
    };

    // A new running timer; a zero or negative total is due at once.
    static TimerSnapshot start(Duration total, MonotonicInstant now, WallInstant wallNow);
    // Freezes the time left of a running timer.
    static TimerSnapshot pause(const TimerSnapshot& snapshot, MonotonicInstant now);
    static TimerSnapshot resume(const TimerSnapshot& snapshot, MonotonicInstant now, WallInstant wallNow);
    static TimerSnapshot cancel() { return TimerSnapshot::idle(); }
    // Adds time to a running or paused timer. The wall deadline moves from its stored value: wallNow
    // does not enter the result.
    static TimerSnapshot extend(const TimerSnapshot& snapshot, Duration extra, WallInstant wallNow);
    // Time left, never negative, for a running or paused timer; nothing otherwise.
    static std::optional<Duration> remaining(const TimerSnapshot& snapshot, MonotonicInstant now);
    // Finishes a running timer whose deadline has been reached, once.
    static FireResult fireIfDue(const TimerSnapshot& snapshot, MonotonicInstant now);
    // Carries the snapshot read from the timer file into this run. A running timer keeps running from
    // its wall deadline, with never more time left than its total (the clock may have been set back);
    // one whose deadline passed while the program was away has finished. A running timer without a
    // wall deadline cannot be carried over and becomes idle.
    static RestoreResult restoreAfterLaunch(const TimerSnapshot& snapshot, MonotonicInstant now, WallInstant wallNow);
};

}  // namespace nimbrel
