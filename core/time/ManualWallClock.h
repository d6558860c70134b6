#pragma once

#include <atomic>

#include "core/time/Duration.h"
#include "core/time/WallClock.h"

namespace nimbrel {

// A wall clock that moves only when told to: for fixing the time in tests. Safe to share between
// threads.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(WallInstant start = {}) : secondsSince1970_(start.secondsSince1970) {}
    ManualWallClock(const ManualWallClock&) = delete;
    ManualWallClock& operator=(const ManualWallClock&) = delete;

    WallInstant now() const override { return WallInstant{secondsSince1970_.load()}; }

    void set(WallInstant instant) { secondsSince1970_.store(instant.secondsSince1970); }
    // Moves the clock by delta, backwards when negative, as a user setting the time would.
    void advance(Duration delta) { secondsSince1970_.fetch_add(delta.timeInterval()); }

private:
    std::atomic<double> secondsSince1970_;
};

}  // namespace nimbrel
