#include "app/overlay/HUDHoverPulse.h"

#include "core/concurrency/ResumeOn.h"

namespace nimbrel {

std::shared_ptr<HUDHoverPulse> HUDHoverPulse::create(TimeSource& clock, Executor& main) {
    return std::make_shared<HUDHoverPulse>(Passkey(), clock, main);
}

void HUDHoverPulse::arrive() {
    const std::uint64_t generation = ++generation_;
    pending_ = true;
    isOn_.set(true);
    // A newer arrival's end replaces (and cancels) the one under way.
    end_ = spawn(endAfterHold(weak_from_this(), clock_, main_, generation));
}

void HUDHoverPulse::cancel() {
    ++generation_;
    pending_ = false;
    isOn_.set(false);
}

Task HUDHoverPulse::endAfterHold(std::weak_ptr<HUDHoverPulse> owner, TimeSource& clock, Executor& main,
                                 std::uint64_t generation) {
    co_await clock.sleepFor(holdTime);
    // The continuous clock wakes its sleepers on its own timer.
    co_await resumeOn(main);
    const auto pulse = owner.lock();
    if (pulse && pulse->generation_ == generation) {
        pulse->pending_ = false;
        pulse->isOn_.set(false);
    }
}

}  // namespace nimbrel
