#pragma once

#include <functional>
#include <utility>

#include "core/time/MonotonicInstant.h"

namespace nimbrel {

// Withdraws one scheduled wake. An empty token withdraws nothing.
class WakeToken {
public:
    WakeToken() = default;
    explicit WakeToken(std::function<void()> cancel) noexcept : cancel_(std::move(cancel)) {}

    // Idempotent. A wake that is already under way may still arrive; callers tolerate that.
    void cancel() {
        if (auto cancel = std::exchange(cancel_, nullptr)) {
            cancel();
        }
    }

private:
    std::function<void()> cancel_;
};

// The timer that ContinuousTimeSource sleeps on, supplied by the application (core starts no threads
// and owns no timers).
class WakeScheduler {
public:
    virtual ~WakeScheduler() = default;

    // Calls `wake` once, on the scheduler's thread, when the continuous clock
    // (ContinuousTimeSource::readClock()) has reached `instant` — never earlier, and never inside this
    // call, even for an instant already past.
    virtual WakeToken schedule(MonotonicInstant instant, std::function<void()> wake) = 0;
};

}  // namespace nimbrel
