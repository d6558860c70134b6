#pragma once

#include <memory>

#include "core/time/TimeSource.h"
#include "core/time/WakeScheduler.h"

namespace nimbrel {

// The product's monotonic clock: the system's continuous clock, which keeps counting while the
// computer is suspended, measured from the instant this source was created. A plain value: copies share
// the origin and the scheduler. Sleeps end through the wake scheduler.
class ContinuousTimeSource final : public TimeSource {
public:
    explicit ContinuousTimeSource(std::shared_ptr<WakeScheduler> scheduler);

    // The continuous clock's current reading, from its own fixed zero (the system's boot).
    static Duration readClock();

    Duration origin() const noexcept { return origin_; }
    Duration now() const override;
    // Schedules a wake at origin() + deadline on the clock; a deadline already reached returns at once.
    Sleep sleepUntil(Duration deadline) override;

private:
    Duration origin_;
    std::shared_ptr<WakeScheduler> scheduler_;
};

}  // namespace nimbrel
