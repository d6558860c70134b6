#pragma once

#include <optional>

#include "core/time/Duration.h"

namespace nimbrel {

// The countdown timer. An idle timer (none set) is reported as `cancelled`.
struct TimerContent {
    enum class Phase {
        running,
        paused,
        finished,
        cancelled,
    };

    Phase phase = Phase::cancelled;
    Duration total{};
    std::optional<Duration> remaining{};

    bool operator==(const TimerContent&) const = default;
};

}  // namespace nimbrel
