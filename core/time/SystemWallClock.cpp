/*
 * Reads the standard library's system clock and passes its time since the epoch on as whole
 * nanoseconds.
 */
#include "core/time/SystemWallClock.h"

#include <chrono>

namespace nimbrel {

WallInstant SystemWallClock::now() const {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    return WallInstant::fromEpoch(Duration::nanoseconds(sinceEpoch.count()));
}

}  // namespace nimbrel
