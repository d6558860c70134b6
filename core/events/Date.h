#pragma once

namespace nimbrel {

// A wall-clock instant: seconds since 2001-01-01 00:00:00 UTC (the reference instant).
// Dates compare by instant.
struct Date {
    double secondsSinceReferenceDate = 0;

    bool operator==(const Date&) const = default;
};

}  // namespace nimbrel
