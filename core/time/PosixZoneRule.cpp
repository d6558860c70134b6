#include "core/time/PosixZoneRule.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace nimbrel {
namespace {

constexpr std::int32_t secondsPerHour = 3600;
constexpr std::int64_t secondsPerDay = 86'400;
// An offset from UTC is at most 24 hours either way; a time of change at most 167 hours.
constexpr int largestOffsetHours = 24;
constexpr int largestChangeHours = 167;
// What a rule with summer time and no days of change takes.
constexpr std::string_view defaultChangeDays = ",M3.2.0,M11.1.0";

// Reads a rule from left to right; each read answers whether it found what it reads.
class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    bool take(char wanted) {
        if (atEnd() || text_[at_] != wanted) return false;
        ++at_;
        return true;
    }
    bool nextIsOffset() const { return !atEnd() && (text_[at_] == '+' || text_[at_] == '-' || isDigit(text_[at_])); }

    // A zone's abbreviation: three letters or more, or three or more of letters, digits, '+' and '-' in angle
    // brackets.
    bool name() {
        const std::size_t start = at_;
        if (take('<')) {
            while (!atEnd() &&
                   (isLetter(text_[at_]) || isDigit(text_[at_]) || text_[at_] == '+' || text_[at_] == '-')) {
                ++at_;
            }
            return at_ - start - 1 >= 3 && take('>');
        }
        while (!atEnd() && isLetter(text_[at_]))
            ++at_;
        return at_ - start >= 3;
    }

    // [+-]h[h[h]][:mm[:ss]] of at most `largestHours` hours, in seconds, negative for '-'.
    std::optional<std::int32_t> signedTime(int largestHours) {
        const bool negative = take('-');
        if (!negative) take('+');
        const std::optional<int> hours = number(3);
        if (!hours || *hours > largestHours) return std::nullopt;
        std::int32_t seconds = *hours * secondsPerHour;
        for (const std::int32_t unit : {60, 1}) {
            if (!take(':')) break;
            const std::optional<int> part = number(2);
            if (!part || *part > 59) return std::nullopt;
            seconds += *part * unit;
        }
        return negative ? -seconds : seconds;
    }

    std::optional<PosixZoneRule::ChangeDay> changeDay() {
        using Form = PosixZoneRule::ChangeDay::Form;
        PosixZoneRule::ChangeDay change;
        if (take('M')) {
            const std::optional<int> month = number(2);
            if (!month || *month < 1 || *month > 12 || !take('.')) return std::nullopt;
            const std::optional<int> week = number(1);
            if (!week || *week < 1 || *week > 5 || !take('.')) return std::nullopt;
            const std::optional<int> weekday = number(1);
            if (!weekday || *weekday > 6) return std::nullopt;
            change.month = *month;
            change.week = *week;
            change.weekday = *weekday;
        } else {
            change.form = take('J') ? Form::dayWithoutLeapDay : Form::dayFromZero;
            const std::optional<int> day = number(3);
            if (!day || *day > 365 || (change.form == Form::dayWithoutLeapDay && *day < 1)) return std::nullopt;
            change.day = *day;
        }
        if (take('/')) {
            const std::optional<std::int32_t> time = signedTime(largestChangeHours);
            if (!time) return std::nullopt;
            change.time = *time;
        }
        return change;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    // One to `mostDigits` decimal digits.
    std::optional<int> number(std::size_t mostDigits) {
        int value = 0;
        std::size_t digits = 0;
        while (digits < mostDigits && !atEnd() && isDigit(text_[at_])) {
            value = value * 10 + (text_[at_++] - '0');
            ++digits;
        }
        return digits > 0 ? std::optional<int>(value) : std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The day of the change in the year, as days since 1970-01-01.
std::int64_t dayOfChange(const PosixZoneRule::ChangeDay& change, int year) {
    using namespace std::chrono;
    using Form = PosixZoneRule::ChangeDay::Form;
    const sys_days newYear{std::chrono::year{year} / January / 1};
    switch (change.form) {
    case Form::dayWithoutLeapDay: {
        const bool afterLeapDay = std::chrono::year{year}.is_leap() && change.day >= 60;
        return (newYear + days{change.day - 1 + (afterLeapDay ? 1 : 0)}).time_since_epoch().count();
    }
    case Form::dayFromZero:
        return (newYear + days{change.day}).time_since_epoch().count();
    case Form::weekdayOfMonth:
        break;
    }
    const year_month yearMonth{std::chrono::year{year}, month{static_cast<unsigned>(change.month)}};
    const auto weekdayNumber = static_cast<unsigned>(change.weekday);
    if (change.week == 5) {
        const sys_days lastDay{yearMonth / last};
        return (lastDay - days{(weekday{lastDay}.c_encoding() + 7 - weekdayNumber) % 7}).time_since_epoch().count();
    }
    const sys_days firstDay{yearMonth / 1};
    const unsigned ahead = (weekdayNumber + 7 - weekday{firstDay}.c_encoding()) % 7;
    return (firstDay + days{ahead + 7 * (change.week - 1)}).time_since_epoch().count();
}

// The daylight offset's summer part; none where it is not ahead of standard time (a rule whose "summer" is
// behind, as Ireland's winter is written).
ZoneOffset daylightOffset(std::int32_t utcOffset, std::int32_t standardOffset) {
    return {.utcOffset = utcOffset, .daylightSaving = std::max(utcOffset - standardOffset, 0)};
}

std::string twoDigits(std::int32_t value) {
    return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

PosixZoneRule::PosixZoneRule(std::string text, ZoneOffset standard, std::optional<ZoneOffset> summer, ChangeDay start,
                             ChangeDay end)
    : text_(std::move(text)), standard_(standard), daylight_(summer), start_(start), end_(end) {}

std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    RuleReader reader(text);
    if (!reader.name()) return std::nullopt;
    const std::optional<std::int32_t> standardWest = reader.signedTime(largestOffsetHours);
    if (!standardWest) return std::nullopt;
    const ZoneOffset standard{.utcOffset = -*standardWest, .daylightSaving = 0};
    if (reader.atEnd()) return PosixZoneRule(std::string(text), standard, std::nullopt, {}, {});
    if (!reader.name()) return std::nullopt;
    std::int32_t daylightUtcOffset = standard.utcOffset + secondsPerHour;
    if (reader.nextIsOffset()) {
        const std::optional<std::int32_t> daylightWest = reader.signedTime(largestOffsetHours);
        if (!daylightWest) return std::nullopt;
        daylightUtcOffset = -*daylightWest;
    }
    std::string written(text);
    if (reader.atEnd()) {
        written += defaultChangeDays;
        reader = RuleReader(defaultChangeDays);
    }
    std::optional<ChangeDay> start;
    std::optional<ChangeDay> end;
    if (!reader.take(',') || !(start = reader.changeDay()) || !reader.take(',') || !(end = reader.changeDay()) ||
        !reader.atEnd()) {
        return std::nullopt;
    }
    return PosixZoneRule(std::move(written), standard, daylightOffset(daylightUtcOffset, standard.utcOffset), *start,
                         *end);
}

PosixZoneRule PosixZoneRule::fixed(std::int32_t utcOffset) {
    const std::int32_t size = std::abs(utcOffset);
    const std::int32_t hours = size / secondsPerHour;
    const std::int32_t minutes = size / 60 % 60;
    const std::int32_t seconds = size % 60;
    std::string name = std::string(utcOffset < 0 ? "-" : "+") + twoDigits(hours);
    std::string west = (utcOffset > 0 ? "-" : "") + std::to_string(hours);
    if (minutes != 0 || seconds != 0) {
        name += twoDigits(minutes);
        west += ':' + twoDigits(minutes);
    }
    if (seconds != 0) {
        name += twoDigits(seconds);
        west += ':' + twoDigits(seconds);
    }
    return PosixZoneRule('<' + name + '>' + west, {.utcOffset = utcOffset, .daylightSaving = 0}, std::nullopt, {}, {});
}

std::pair<std::int64_t, std::int64_t> PosixZoneRule::changeInstants(int year) const {
    return {dayOfChange(start_, year) * secondsPerDay + start_.time - standard_.utcOffset,
            dayOfChange(end_, year) * secondsPerDay + end_.time - daylight_->utcOffset};
}

// The instant's year of UTC, its start and the rule's two instants of change in it, in order, each where the
// offset changes.
std::vector<ZoneTransition> PosixZoneRule::changesIn(int year) const {
    if (!daylight_) return {};
    const std::int64_t yearStart = utcYearStart(year);
    const std::int64_t nextYearStart = utcYearStart(year + 1);
    const auto [start, end] = changeInstants(year);
    std::vector<std::int64_t> instants{yearStart};
    for (const std::int64_t change : {start, end}) {
        if (change > yearStart && change < nextYearStart) instants.push_back(change);
    }
    std::sort(instants.begin(), instants.end());
    std::vector<ZoneTransition> changes;
    for (const std::int64_t instant : instants) {
        const ZoneOffset offset = offsetAt(instant);
        if (offset != offsetAt(instant - 1)) changes.push_back({.at = instant, .to = offset});
    }
    return changes;
}

// As the C library counts it: by the two changes of the instant's year of UTC alone; where the change to
// standard time comes first in that year, summer time runs from the change to summer time to the year's end
// and from its start to the change to standard time.
ZoneOffset PosixZoneRule::offsetAt(std::int64_t instant) const {
    if (!daylight_) return standard_;
    const auto [start, end] = changeInstants(utcYearOf(instant));
    const bool summer = start > end ? (instant < end || instant >= start) : (instant >= start && instant < end);
    return summer ? *daylight_ : standard_;
}

}  // namespace nimbrel
