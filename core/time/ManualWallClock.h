#pragma once

#include <mutex>

#include "core/time/Duration.h"
#include "core/time/WallClock.h"

namespace nimbrel {

// A wall clock that moves only when told to: for fixing the time in tests. Safe to share between
// threads.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(WallInstant start = {}) : now_(start) {}
    ManualWallClock(const ManualWallClock&) = delete;
    ManualWallClock& operator=(const ManualWallClock&) = delete;

    WallInstant now() const override {
        const std::scoped_lock lock(mutex_);
        return now_;
    }

    void set(WallInstant instant) {
        const std::scoped_lock lock(mutex_);
        now_ = instant;
    }
    // Moves the clock by delta, backwards when negative, as a user setting the time would.
    void advance(Duration delta) {
        const std::scoped_lock lock(mutex_);
        now_ += delta;
    }

private:
    mutable std::mutex mutex_;
    WallInstant now_;
};

}  // namespace nimbrel
