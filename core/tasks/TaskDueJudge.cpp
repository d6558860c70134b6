/*
 * Places dues on the calendar of one time zone and compares them with a fixed moment. Instants
 * become dates by adding the zone's offset and rounding down to a day; clock times become instants
 * by subtracting it. `now_`, `zone_` and `today_` are set once in the constructor, so all answers
 * of one judge refer to the same moment.
 */
#include "core/tasks/TaskDueJudge.h"

#include <tuple>

namespace nimbrel {

namespace {

// Whole seconds since 1970, rounded down.
std::chrono::seconds floorSeconds(WallInstant instant) {
    const Duration since = instant.sinceEpoch();
    // A negative remainder means the whole seconds were cut toward zero: half a second before 1970
    // gives 0, corrected to -1.
    const std::int64_t whole = since.wholeSeconds() - (since.attosecondRemainder() < 0 ? 1 : 0);
    return std::chrono::seconds(whole);
}

// A time of one date on a due's own terms: the date, then a time before the date's end.
struct DueRank {
    std::chrono::local_days date;
    bool isWholeDay;
    WallInstant instant;

    bool operator<(const DueRank& other) const {
        // False sorts before true, so on one date a due at 23:00 ranks before a whole-day due.
        return std::tie(date, isWholeDay, instant) < std::tie(other.date, other.isWholeDay, other.instant);
    }
};

}  // namespace

// `today_` must be initialized last, because `dateOf` reads `zone_` through `offset`; the members'
// declaration order ensures this.
TaskDueJudge::TaskDueJudge(WallInstant now, const icu::Calendar* calendar)
    : now_(now), zone_(calendar ? calendar->getTimeZone().clone() : nullptr), today_(dateOf(now)) {}

std::chrono::seconds TaskDueJudge::offset(std::chrono::seconds sinceEpoch, bool isLocal) const {
    if (!zone_) return std::chrono::seconds(0);
    std::int32_t raw = 0;
    std::int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes and returns milliseconds, hence the factor here and the conversion below. A failed
    // lookup counts as UTC.
    zone_->getOffset(static_cast<UDate>(sinceEpoch.count()) * 1000.0, isLocal, raw, daylight, status);
    if (U_FAILURE(status)) return std::chrono::seconds(0);
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::milliseconds(std::int64_t{raw} + daylight));
}

std::chrono::local_days TaskDueJudge::dateOf(WallInstant instant) const {
    const std::chrono::seconds utc = floorSeconds(instant);
    // In a zone two hours ahead, 23:30 UTC becomes 01:30 and falls on the next date.
    return std::chrono::floor<std::chrono::days>(std::chrono::local_seconds(utc + offset(utc, false)));
}

std::chrono::local_days TaskDueJudge::dateOf(const TaskDue& due) const {
    if (const auto* date = std::get_if<std::chrono::local_days>(&due)) return *date;
    return dateOf(std::get<WallInstant>(due));
}

WallInstant TaskDueJudge::instantOf(std::chrono::local_seconds time) const {
    const std::chrono::seconds local = time.time_since_epoch();
    return WallInstant::fromEpoch(Duration::seconds((local - offset(local, true)).count()));
}

WallInstant TaskDueJudge::startOfTomorrow() const {
    // Converts the next date's midnight rather than adding 24 hours, so days of 23 or 25 hours
    // come out right.
    return instantOf(today_ + std::chrono::days(1));
}

bool TaskDueJudge::isOverdue(const TaskDue& due) const {
    if (const auto* date = std::get_if<std::chrono::local_days>(&due)) return *date < today_;
    return std::get<WallInstant>(due) < now_;
}

bool TaskDueJudge::isEarlier(const TaskDue& due, const TaskDue& other) const {
    const auto rank = [this](const TaskDue& of) {
        const auto* instant = std::get_if<WallInstant>(&of);
        // Whole-day dues share a default instant, so two on the same date tie and neither is
        // earlier.
        return DueRank{dateOf(of), instant == nullptr, instant ? *instant : WallInstant()};
    };
    return rank(due) < rank(other);
}

}  // namespace nimbrel
