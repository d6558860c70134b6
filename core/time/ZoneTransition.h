#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace nimbrel {

// A zone's offset from UTC for a while.
struct ZoneOffset {
    // Seconds east of UTC.
    std::int32_t utcOffset = 0;
    // The part of it that is summer time, in seconds; 0 in standard time.
    std::int32_t daylightSaving = 0;

    auto operator<=>(const ZoneOffset&) const = default;
};

// A change of a zone's offset: from `at` (seconds since 1970-01-01 00:00:00 UTC) on, the zone is `to`.
struct ZoneTransition {
    std::int64_t at = 0;
    ZoneOffset to;

    bool operator==(const ZoneTransition&) const = default;
};

// The year of UTC that `instant` (seconds since 1970-01-01 00:00:00 UTC) falls in.
inline int utcYearOf(std::int64_t instant) {
    const std::chrono::sys_seconds at{std::chrono::seconds{instant}};
    return static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(at)}.year());
}

// The instant the year `year` of UTC starts.
inline std::int64_t utcYearStart(int year) {
    return std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{year} / std::chrono::January / 1}}
        .time_since_epoch()
        .count();
}

}  // namespace nimbrel
