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

// The island's acknowledgement of the pointer's arrival: on for `holdTime` on the continuous clock,
// then off. A new arrival restarts it; cancelling ends it at once. At most one pulse counts at a time:
// only the newest arrival's end turns it off. Main thread only.
class HUDHoverPulse {
public:
    static constexpr Duration holdTime = Duration::milliseconds(110);

    // `clock` is the program's continuous clock; the end continues on `main`. Both outlive the tasks.
    HUDHoverPulse(TimeSource& clock, Executor& main) : clock_(clock), main_(main) {}

    ObservableReader<bool> isOn() const { return ObservableReader(isOn_); }
    // Whether a pulse is under way (its end not yet run).
    bool isPending() const { return pending_; }

    void arrive();
    void cancel();

private:
    static Task endAfterHold(WeakReference<HUDHoverPulse> owner, TimeSource& clock, Executor& main,
                             std::uint64_t generation);

    TimeSource& clock_;
    Executor& main_;
    ObservableValue<bool> isOn_{false};
    bool pending_ = false;
    std::uint64_t generation_ = 0;
    // The end of the pulse under way; it ends with the pulse.
    TaskHandle end_;
    LifetimeGuard<HUDHoverPulse> lifetime_{this, "HUDHoverPulse"};
};

}  // namespace nimbrel
