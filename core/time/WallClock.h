#pragma once

#include "core/time/WallInstant.h"

namespace nimbrel {

// The date and time of day, for whatever names or shows them. Readers take one injected clock instead
// of asking the system, so tests can fix the time. It jumps when the system time is set: nothing that
// waits or moves is timed by it. Shared between threads.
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
