#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/Duration.h"
#include "core/time/MonotonicInstant.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// The whole state of the island's countdown timer, and the content of the timer file.
struct TimerSnapshot {
    enum class Phase { idle, running, paused, finished };

    // The longest total, and time left, of a timer: whole seconds that fit 64 bits, the most that the
    // wall deadline carries across a relaunch.
    static constexpr Duration longestTime = Duration::seconds(std::numeric_limits<std::int64_t>::max());

    Phase phase = Phase::idle;
    // The timer's full length, including every extension.
    Duration total;
    // When a running timer ends, on the monotonic clock of the current run.
    std::optional<MonotonicInstant> monotonicDeadline;
    // When a running timer ends in wall-clock time. The only deadline that survives a relaunch.
    std::optional<WallInstant> wallDeadline;
    // Time left, frozen at the moment of pausing.
    std::optional<Duration> remainingWhenPaused;

    // Nothing running: the state at first launch and after a cancel.
    static TimerSnapshot idle() { return {}; }

    // Compact JSON: "phase" and "total" always, the other keys only when present; the wall deadline as
    // a number of seconds since the reference date (2001-01-01 00:00:00 UTC). Nothing when that number
    // would not read back (2^63 s or more either way).
    std::optional<std::string> toJSON() const;
    // Nothing when the text is not one JSON object with a known "phase", a duration under "total",
    // durations or null under "monotonicDeadline" and "remainingWhenPaused", and a number under 2^63
    // either way or null under "wallDeadline", a total from zero to longestTime, and a time left from
    // zero to the total. Keys that are not these are ignored.
    static std::optional<TimerSnapshot> fromJSON(std::string_view text);

    bool operator==(const TimerSnapshot&) const = default;
};

}  // namespace nimbrel
