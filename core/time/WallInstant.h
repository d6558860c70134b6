#pragma once

#include <compare>
#include <optional>

#include "core/time/Duration.h"

namespace nimbrel {

// A point in wall-clock time, a date: held as the duration since 1970-01-01 00:00:00 UTC. Unlike a
// monotonic instant it means the same in every run, and the clock it is read from jumps when the system
// time is set. Two instants differ by a duration, an instant moved by a duration is an instant, and
// instants do not add. Numbers of seconds go in and out only where a date meets the outside: the system
// clock, files, and the conversion to calendar dates. The default is 1970-01-01 00:00:00 UTC.
class WallInstant {
public:
    constexpr WallInstant() = default;

    static constexpr WallInstant fromEpoch(Duration sinceEpoch) { return WallInstant(sinceEpoch); }
    constexpr Duration sinceEpoch() const { return sinceEpoch_; }
    // 2001-01-01 00:00:00 UTC, from which calendar dates and the timer file count.
    static constexpr WallInstant referenceDate() { return fromEpoch(Duration::seconds(978'307'200)); }

    // Seconds since the reference date, as calendar dates and the timer file hold them. Reading takes the
    // instant nearest to the number, writing the number nearest to the instant, so an instant that was
    // read is written as a number that reads back as that instant. Nothing for NaN, infinities and
    // numbers of 2^63 s or more either way.
    static std::optional<WallInstant> fromSecondsSinceReferenceDate(double seconds);
    double secondsSinceReferenceDate() const;

    // A move and a difference that report overflow instead of wrapping.
    std::optional<WallInstant> checkedAdd(Duration offset) const;
    std::optional<Duration> checkedSubtract(WallInstant earlier) const;

    constexpr WallInstant operator+(Duration offset) const { return WallInstant(sinceEpoch_ + offset); }
    constexpr WallInstant operator-(Duration offset) const { return WallInstant(sinceEpoch_ - offset); }
    constexpr Duration operator-(WallInstant earlier) const { return sinceEpoch_ - earlier.sinceEpoch_; }
    constexpr WallInstant& operator+=(Duration offset) {
        sinceEpoch_ += offset;
        return *this;
    }

    constexpr bool operator==(const WallInstant&) const = default;
    constexpr std::strong_ordering operator<=>(const WallInstant&) const = default;

private:
    constexpr explicit WallInstant(Duration sinceEpoch) : sinceEpoch_(sinceEpoch) {}
    Duration sinceEpoch_;
};

}  // namespace nimbrel
