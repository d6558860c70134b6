#pragma once

#include <compare>

namespace nimbrel {

// A reading of the wall clock: seconds since 1970-01-01 00:00:00 UTC. Unlike a monotonic instant it
// means the same in every run, and it jumps when the system time is set.
struct WallInstant {
    double secondsSince1970 = 0;

    auto operator<=>(const WallInstant&) const = default;
};

// The date and time of day, for whatever names or shows them. Readers take one injected clock instead
// of asking the system, so tests can fix the time. Shared between threads.
class WallClock {
public:
    virtual ~WallClock() = default;

    virtual WallInstant now() const = 0;

protected:
    WallClock() = default;
    WallClock(const WallClock&) = default;
    WallClock& operator=(const WallClock&) = default;
};

}  // namespace nimbrel
