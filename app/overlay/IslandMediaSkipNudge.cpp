#include "app/overlay/IslandMediaSkipNudge.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

void IslandMediaSkipNudge::nudge(double direction) {
    const std::uint64_t generation = ++generation_;
    direction_.set(direction);
    // A newer nudge's reset replaces (and cancels) the one under way.
    reset_ = spawn(resetAfterHold(lifetime_.weak(), clock_, main_, generation));
}

Task IslandMediaSkipNudge::resetAfterHold(WeakReference<IslandMediaSkipNudge> owner, TimeSource& clock, Executor& main,
                                          std::uint64_t generation) {
    co_await clock.sleepFor(holdTime);
    // The continuous clock wakes its sleepers on its own timer.
    co_await resumeOn(main);
    IslandMediaSkipNudge* const nudge = owner.get();
    if (nudge && nudge->generation_ == generation) {
        nudge->direction_.set(0);
    }
}

}  // namespace nimbrel
