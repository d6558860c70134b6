#pragma once

#include <cstdint>

#include "core/concurrency/Executor.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// The short sideways nudge of the media artwork after a track-skip swipe: a signed direction, −1 after
// a skip to the next track and +1 after one to the previous track, back to 0 0.16 s after the last
// skip on the continuous clock. The compact ribbon and the peek wings scale it into an offset. Main
// thread only.
class IslandMediaSkipNudge {
public:
    static constexpr Duration holdTime = Duration::milliseconds(160);

    // `clock` is the program's continuous clock; the reset continues on `main`. Both outlive the tasks.
    IslandMediaSkipNudge(TimeSource& clock, Executor& main) : clock_(clock), main_(main) {}

    ObservableReader<double> direction() const { return ObservableReader(direction_); }

    // Nudges towards `direction`; only the newest nudge's reset returns it to 0.
    void nudge(double direction);

private:
    static Task resetAfterHold(WeakReference<IslandMediaSkipNudge> owner, TimeSource& clock, Executor& main,
                               std::uint64_t generation);

    TimeSource& clock_;
    Executor& main_;
    ObservableValue<double> direction_{0};
    std::uint64_t generation_ = 0;
    // The reset under way; it ends with the nudge.
    TaskHandle reset_;
    LifetimeGuard<IslandMediaSkipNudge> lifetime_{this, "IslandMediaSkipNudge"};
};

}  // namespace nimbrel
