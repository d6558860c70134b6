#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <utility>

#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/Task.h"
#include "core/time/Duration.h"
#include "core/time/TimeSource.h"

namespace nimbrel {

// One pending action that runs after a wait on a time source: a peek due at an event's lead, a reload
// due at the next midnight, a chime due at the full hour. The task holds a weak reference to its owner
// and reads it on the owner's thread, where the time source wakes it; when the wait ends it does nothing
// if it was cancelled meanwhile (even after its clock came due but before it ran) or the owner is gone,
// and otherwise calls the action with the owner.
//
// At most one action is pending: scheduling another cancels it, as do cancel() and the end of the
// object. The action may schedule or cancel through this very object while it runs.
class DelayedAction {
public:
    template <typename Owner>
    void schedule(TimeSource& timeSource, Duration delay, WeakReference<Owner> owner,
                  std::function<void(Owner&)> action) {
        const std::uint64_t scheduling = ++scheduled_;
        task_ = TaskHandle();
        TaskHandle started = spawn(actAfter(std::move(owner), timeSource, delay, std::move(action)));
        // An action due at once has run inside spawn(); when it scheduled its successor, that one stays.
        if (scheduled_ == scheduling) task_ = std::move(started);
    }

    void cancel() noexcept { task_ = TaskHandle(); }

private:
    template <typename Owner>
    static Task actAfter(WeakReference<Owner> owner, TimeSource& timeSource, Duration delay,
                         std::function<void(Owner&)> action) {
        co_await timeSource.sleepFor(delay);
        const std::stop_token stop = co_await currentStopToken();
        if (stop.stop_requested()) co_return;
        Owner* alive = owner.get();
        if (alive == nullptr) co_return;
        action(*alive);
    }

    TaskHandle task_;
    std::uint64_t scheduled_ = 0;
};

}  // namespace nimbrel
