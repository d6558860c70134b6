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

    // The continuous clock's current reading: an instant on that clock, whose origin is its own fixed
    // zero (the system's boot).
    static MonotonicInstant readClock();

    // The continuous clock's instant at which this source's time began.
    MonotonicInstant origin() const noexcept { return origin_; }
    MonotonicInstant now() const override;
    // Schedules a wake at origin() + (deadline since this source's origin) on the continuous clock; a
    // deadline already reached returns at once.
    Sleep sleepUntil(MonotonicInstant deadline) override;

private:
    MonotonicInstant origin_;
    std::shared_ptr<WakeScheduler> scheduler_;
};

}  // namespace nimbrel
