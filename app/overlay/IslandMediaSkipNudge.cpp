#include "app/overlay/IslandMediaSkipNudge.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

std::shared_ptr<IslandMediaSkipNudge> IslandMediaSkipNudge::create(TimeSource& clock, Executor& main) {
    return std::make_shared<IslandMediaSkipNudge>(Passkey(), clock, main);
}

void IslandMediaSkipNudge::nudge(double direction) {
    const std::uint64_t generation = ++generation_;
    direction_.set(direction);
    // A newer nudge's reset replaces (and cancels) the one under way.
    reset_ = spawn(resetAfterHold(weak_from_this(), clock_, main_, generation));
}

Task IslandMediaSkipNudge::resetAfterHold(std::weak_ptr<IslandMediaSkipNudge> owner, TimeSource& clock, Executor& main,
                                          std::uint64_t generation) {
    co_await clock.sleepFor(holdTime);
    // The continuous clock wakes its sleepers on its own timer.
    co_await resumeOn(main);
    const auto nudge = owner.lock();
    if (nudge && nudge->generation_ == generation) {
        nudge->direction_.set(0);
    }
}

}  // namespace nimbrel
