#include "core/time/SystemWallClock.h"

#include <chrono>

namespace nimbrel {

WallInstant SystemWallClock::now() const {
    const std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return WallInstant{sinceEpoch.count()};
}

}  // namespace nimbrel
