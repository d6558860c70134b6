#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/time/ZoneTransition.h"

namespace nimbrel {

// A zone rule as POSIX's `TZ` writes it, with the time-zone database's extensions (names in angle brackets,
// times of change from -167 to 167 hours): "JST-9", "CET-1CEST,M3.5.0,M10.5.0/3", "<-02>2<-01>,M3.5.0/-1,M10.5.0/0".
// A rule with summer time that names no days of change takes those of the C library's default rules (New
// York's): the second Sunday of March and the first Sunday of November, at 02:00. The offset at an instant is
// counted as the C library counts it, by the rule's two changes in the instant's year of UTC.
class PosixZoneRule {
public:
    // Nothing for text that is not such a rule from its first character to its last.
    static std::optional<PosixZoneRule> parse(std::string_view text);
    // The rule of standard time alone at `utcOffset` seconds east of UTC: "<+0530>-5:30" for 19,800.
    static PosixZoneRule fixed(std::int32_t utcOffset);

    // The rule as written, with the days of change it takes where it names none.
    const std::string& text() const { return text_; }
    // Its changes of offset in the year `year` of UTC, in order; none for a rule without summer time.
    std::vector<ZoneTransition> changesIn(int year) const;
    // Its offset at `instant` (seconds since 1970-01-01 00:00:00 UTC).
    ZoneOffset offsetAt(std::int64_t instant) const;

    // The day of a change in a year, and the time of day of the change there, in seconds of the local time
    // before it.
    struct ChangeDay {
        enum class Form {
            // "Jn": the nth day, 1 to 365, of a year counted without 29 February.
            dayWithoutLeapDay,
            // "n": the nth day, 0 to 365, 29 February counted.
            dayFromZero,
            // "Mm.w.d": weekday d (0 is Sunday) of week w (5 is the last) of month m.
            weekdayOfMonth,
        };
        Form form = Form::weekdayOfMonth;
        int month = 0;
        int week = 0;
        int weekday = 0;
        int day = 0;
        std::int32_t time = 2 * 3600;
    };

private:
    PosixZoneRule(std::string text, ZoneOffset standard, std::optional<ZoneOffset> summer, ChangeDay start,
                  ChangeDay end);
    // The instants of the change to summer time and of the change back that the rule makes in `year`.
    std::pair<std::int64_t, std::int64_t> changeInstants(int year) const;

    std::string text_;
    ZoneOffset standard_;
    std::optional<ZoneOffset> daylight_;
    ChangeDay start_;
    ChangeDay end_;
};

}  // namespace nimbrel
