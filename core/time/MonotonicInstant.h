#pragma once

#include <compare>
#include <optional>

#include "core/time/Duration.h"

namespace nimbrel {

// A point on one monotonic clock, held as the duration since that clock's origin. Instants of different
// clocks, or of one clock in different runs, are not comparable. Two instants differ by a duration, an
// instant moved by a duration is an instant, and instants do not add. The default is the origin.
class MonotonicInstant {
public:
    constexpr MonotonicInstant() = default;

    static constexpr MonotonicInstant fromOrigin(Duration elapsed) { return MonotonicInstant(elapsed); }
    constexpr Duration sinceOrigin() const { return sinceOrigin_; }

    // Moves and a difference that report overflow instead of wrapping.
    std::optional<MonotonicInstant> checkedAdd(Duration offset) const;
    std::optional<Duration> checkedSubtract(MonotonicInstant earlier) const;
    // A move held at the earliest or latest instant instead of overflowing: a deadline that far away is
    // never reached.
    MonotonicInstant saturatingAdd(Duration offset) const;

    constexpr MonotonicInstant operator+(Duration offset) const { return MonotonicInstant(sinceOrigin_ + offset); }
    constexpr MonotonicInstant operator-(Duration offset) const { return MonotonicInstant(sinceOrigin_ - offset); }
    constexpr Duration operator-(MonotonicInstant earlier) const { return sinceOrigin_ - earlier.sinceOrigin_; }
    constexpr MonotonicInstant& operator+=(Duration offset) {
        sinceOrigin_ += offset;
        return *this;
    }

    constexpr bool operator==(const MonotonicInstant&) const = default;
    constexpr std::strong_ordering operator<=>(const MonotonicInstant&) const = default;

private:
    constexpr explicit MonotonicInstant(Duration sinceOrigin) : sinceOrigin_(sinceOrigin) {}
    Duration sinceOrigin_;
};

}  // namespace nimbrel
