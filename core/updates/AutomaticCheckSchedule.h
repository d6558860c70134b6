#pragma once

#include <optional>

#include "core/time/Duration.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// When the automatic release check runs again: a day after its last success and an hour after its last
// failure, whichever holds it back longer. A recorded date later than now (the clock was set back) is
// ignored, so it never postpones a check.
struct AutomaticCheckRecord {
    std::optional<WallInstant> lastSuccess{};
    std::optional<WallInstant> lastFailure{};

    // How long the check still has to wait at `now`; zero when it is due.
    Duration remainingWait(WallInstant now) const;
    bool isDue(WallInstant now) const { return remainingWait(now) == Duration::zero(); }
    // The wait until the next check, never shorter than `minimum` (a negative one counting as zero).
    Duration nextDelay(WallInstant now, Duration minimum) const;
};

inline constexpr Duration automaticCheckSuccessInterval = Duration::seconds(86'400);
inline constexpr Duration automaticCheckFailureInterval = Duration::seconds(3'600);

}  // namespace nimbrel
