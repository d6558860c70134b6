#include "app/overlay/HUDHoverPulse.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

void HUDHoverPulse::arrive() {
    const std::uint64_t generation = ++generation_;
    pending_ = true;
    isOn_.set(true);
    // A newer arrival's end replaces (and cancels) the one under way.
    end_ = spawn(endAfterHold(lifetime_.weak(), clock_, main_, generation));
}

void HUDHoverPulse::cancel() {
    ++generation_;
    pending_ = false;
    isOn_.set(false);
}

Task HUDHoverPulse::endAfterHold(WeakReference<HUDHoverPulse> owner, TimeSource& clock, Executor& main,
                                 std::uint64_t generation) {
    co_await clock.sleepFor(holdTime);
    // The continuous clock wakes its sleepers on its own timer.
    co_await resumeOn(main);
    HUDHoverPulse* const pulse = owner.get();
    if (pulse && pulse->generation_ == generation) {
        pulse->pending_ = false;
        pulse->isOn_.set(false);
    }
}

}  // namespace nimbrel
