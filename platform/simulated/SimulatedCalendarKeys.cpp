/*
 * Reads dates, calendars and events out of scenario JSON. calendars and events check for an array
 * and pass each item to calendar or event, which take its members through a SimulatedMemberReader;
 * the start and end of an event go on to dateTime. parseDateTime splits the text into fields and
 * picks the conversion: inHostZone when no offset is written, atOffset otherwise. Both give a Date
 * counted from the same reference, so times written with different offsets can be compared.
 */
#include "platform/simulated/SimulatedCalendarKeys.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "core/calendar/CalendarDayArithmetic.h"
#include "core/time/WallInstant.h"
#include "platform/simulated/SimulatedMemberReader.h"

namespace nimbrel::SimulatedCalendarKeys {

namespace {

constexpr std::string_view dateTimeExpected =
    "a date and time \"YYYY-MM-DDTHH:MM[:SS]\", optionally followed by \"Z\" or \"+HH:MM\"";
constexpr int longestRepeatCount = 1000;

// The digits of text[at, at + count) as a number; nothing unless all are decimal digits.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
    // Text that is too short ends here, before a pointer past its end is formed. parseDateTime
    // relies on this when it indexes the separators.
    if (at + count > text.size()) return std::nullopt;
    int number = 0;
    const char* const first = text.data() + at;
    const char* const last = first + count;
    const auto [end, error] = std::from_chars(first, last, number);
    // from_chars stops at the first character that is no digit, so "1a" fails on end. It also
    // reads a minus sign, so "-5" would pass as a two-character number without the test of the
    // first character.
    if (error != std::errc() || end != last || *first == '-' || *first == '+') return std::nullopt;
    return number;
}

// The fields as written, with months counted from 1 and ranges not yet checked; inHostZone and
// atOffset each refuse what does not exist.
struct LocalFields {
    int year, month, day, hour, minute, second;
};

// The local time in the machine's zone.
std::optional<Date> inHostZone(const LocalFields& fields) {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone that detectHostTimeZone allocates, so only the
    // calendar has to be freed.
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::detectHostTimeZone(), status));
    if (U_FAILURE(status)) return std::nullopt;
    // A strict calendar makes getTime fail for a date such as February 30, where a lenient one
    // would roll it over into March. A local time skipped by a clock change fails as well.
    calendar->setLenient(false);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // A new calendar holds the current time; without clear its milliseconds would remain in the
    // result.
    calendar->clear();
    // ICU counts months from 0, so March, written "03", is passed as 2.
    calendar->set(fields.year, fields.month - 1, fields.day, fields.hour, fields.minute, fields.second);
    const UDate milliseconds = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return CalendarDayArithmetic::fromCalendarMilliseconds(milliseconds);
}

// The time at that offset from UTC, in seconds.
std::optional<Date> atOffset(const LocalFields& fields, int offsetSeconds) {
    const std::chrono::year_month_day day{std::chrono::year(fields.year), std::chrono::month(fields.month),
                                          std::chrono::day(fields.day)};
    // ok refuses days the month does not have. The time of day needs its own test, as the sum
    // below would carry an hour of 25 into the next day.
    if (!day.ok() || fields.hour > 23 || fields.minute > 59 || fields.second > 59) return std::nullopt;
    const auto sinceEpoch = std::chrono::sys_days(day).time_since_epoch();
    // The offset is subtracted because local time is UTC plus the offset: 10:00 at +02:00 is 36000
    // - 7200 = 28800 seconds into the day, 08:00 UTC.
    const double seconds = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count()) +
                           fields.hour * 3600.0 + fields.minute * 60.0 + fields.second - offsetSeconds;
    return Date{seconds - WallInstant::referenceDate().sinceEpoch().wholeSeconds()};
}

std::optional<Date> parseDateTime(std::string_view text) {
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    // The number tests must stay in front of the separator tests. A minute read at 14 proves that
    // the text has at least 16 characters, so the indexes up to 13 are in range.
    if (!year || !month || !day || !hour || !minute || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':') {
        return std::nullopt;
    }
    std::size_t at = 16;
    int second = 0;
    if (at < text.size() && text[at] == ':') {
        const auto seconds = digits(text, at + 1, 2);
        if (!seconds) return std::nullopt;
        second = *seconds;
        at += 3;
    }
    const LocalFields fields{*year, *month, *day, *hour, *minute, second};
    if (at == text.size()) return inHostZone(fields);
    if (text.substr(at) == "Z") return atOffset(fields, 0);
    // The text does not end at this position, so text[at] exists, and minutes read at at + 4 prove
    // that text[at + 3] does too. The exact length test below refuses anything after the offset.
    const auto offsetHours = digits(text, at + 1, 2);
    const auto offsetMinutes = digits(text, at + 4, 2);
    if ((text[at] != '+' && text[at] != '-') || !offsetHours || !offsetMinutes || text[at + 3] != ':' ||
        text.size() != at + 6 || *offsetHours > 23 || *offsetMinutes > 59) {
        return std::nullopt;
    }
    // "+05:30" gives 5 * 3600 + 30 * 60 = 19800, and "-05:30" gives -19800.
    const int offset = (*offsetHours * 3600 + *offsetMinutes * 60) * (text[at] == '-' ? -1 : 1);
    return atOffset(fields, offset);
}

const nlohmann::json& array(const nlohmann::json& value, std::string_view key, std::string_view expected) {
    if (!value.is_array()) {
        throw SimulatedScenarioError("\"" + std::string(key) + "\" must be " + std::string(expected));
    }
    return value;
}

CalendarStoreCalendar calendar(const nlohmann::json& value, const std::string& key) {
    const SimulatedMemberReader reader(value, key);
    reader.requireOnly({"id", "title", "account", "color", "writable"});
    CalendarStoreCalendar result{.allowsContentModifications = true};
    reader.require("id", "a string");
    reader.require("title", "a string");
    reader.read("id", result.id);
    reader.read("title", result.title);
    reader.read("account", result.sourceTitle);
    reader.read("writable", result.allowsContentModifications);
    std::optional<std::string> color;
    reader.read("color", color);
    // The color is read as text first so that an unreadable one can be refused; an absent one
    // leaves the calendar without a color.
    if (color) {
        result.color = RGBAColor::fromHexString(*color);
        if (!result.color) reader.fail("color", "\"#\" and six hexadecimal digits, or null");
    }
    return result;
}

SimulatedCalendarEvent event(const nlohmann::json& value, const std::string& key) {
    const SimulatedMemberReader reader(value, key);
    reader.requireOnly({"id", "title", "start", "end", "allDay", "calendar", "url", "location", "notes", "repeatEvery",
                        "repeatCount"});
    SimulatedCalendarEvent result;
    CalendarStoreEvent& event = result.event;
    reader.read("id", event.eventIdentifier);
    reader.read("title", event.title);
    event.startDate = dateTime(reader.require("start", dateTimeExpected), key + ".start");
    event.endDate = dateTime(reader.require("end", dateTimeExpected), key + ".end");
    // Compares instants, not the written hours: a start of 10:00+02:00 and an end of 09:00Z are in
    // order. An end equal to the start is accepted.
    if (event.endDate.secondsSinceReferenceDate < event.startDate.secondsSinceReferenceDate) {
        reader.fail("end", "no earlier than \"start\"");
    }
    reader.read("allDay", event.isAllDay);
    // Refuses null as well as other kinds, so each event read here names a calendar; the simulated
    // store passes over events that have none.
    if (!reader.require("calendar", "a string").is_string()) reader.fail("calendar", "a string");
    reader.read("calendar", event.calendarID);
    reader.read("url", event.url);
    reader.read("location", event.location);
    reader.read("notes", event.notes);
    if (const auto* every = reader.find("repeatEvery")) {
        // An interval of 0 would put all repeats at the same time.
        if (!every->is_number() || !std::isfinite(every->get<double>()) || !(every->get<double>() > 0)) {
            reader.fail("repeatEvery", "a number of seconds greater than zero");
        }
        result.repeatIntervalSeconds = every->get<double>();
    }
    if (const auto* count = reader.find("repeatCount")) {
        // An unsigned value too large for int64_t turns negative in the conversion and is refused
        // by the lower bound. A count without "repeatEvery" is accepted but has no effect, as the
        // event then occurs once.
        if (!count->is_number_integer() || count->get<std::int64_t>() < 1 ||
            count->get<std::int64_t>() > longestRepeatCount) {
            reader.fail("repeatCount", "an integer from 1 to " + std::to_string(longestRepeatCount));
        }
        result.repeatCount = count->get<int>();
    }
    return result;
}

}  // namespace

Date dateTime(const nlohmann::json& value, std::string_view key) {
    // A value that is no string and a text that cannot be read share one path, and so one message.
    const std::optional<Date> date = value.is_string() ? parseDateTime(value.get<std::string>()) : std::nullopt;
    if (!date) {
        throw SimulatedScenarioError("\"" + std::string(key) + "\" must be " + std::string(dateTimeExpected));
    }
    return *date;
}

std::vector<CalendarStoreCalendar> calendars(const nlohmann::json& value, std::string_view key) {
    std::vector<CalendarStoreCalendar> result;
    for (const auto& item : array(value, key, "an array of calendars")) {
        // The brackets stand for any item, without its index: for the key "events", a bad start is
        // reported as "events[].start".
        result.push_back(calendar(item, std::string(key) + "[]"));
    }
    return result;
}

std::vector<SimulatedCalendarEvent> events(const nlohmann::json& value, std::string_view key) {
    std::vector<SimulatedCalendarEvent> result;
    for (const auto& item : array(value, key, "an array of events")) {
        result.push_back(event(item, std::string(key) + "[]"));
    }
    return result;
}

}  // namespace nimbrel::SimulatedCalendarKeys
