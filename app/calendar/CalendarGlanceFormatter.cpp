#include "app/calendar/CalendarGlanceFormatter.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "app/calendar/CalendarDate.h"
#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "core/calendar/CalendarDayArithmetic.h"
#include "platform/clock/ProgramTimeZone.h"

namespace nimbrel::CalendarGlanceFormatter {
namespace {

using NimbrelLocalization::text;

constexpr double furthestSecondsSince1970 = 1e13;
constexpr double secondsPerMinute = 60;
constexpr double lastMinuteCount = 59;

QString fromICU(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale& locale) {
    return icu::Locale(locale.name().toStdString().c_str());
}

QString withCapital(QString label, const QLocale& locale) {
    if (!label.isEmpty()) label.replace(0, 1, locale.toUpper(label.left(1)));
    return label;
}

// Making a locale's date format reads its data from ICU's files (for a skeleton, the whole pattern
// generator: some milliseconds), while the Today page formats every chip's time at each tick. The formats
// made are kept for the thread, one for each kind, locale and zone; few are ever asked for, and a full
// cache starts afresh.
constexpr std::size_t keptFormatLimit = 32;

using FormatMaker = std::unique_ptr<icu::DateFormat> (*)(const icu::Locale& where, const char16_t* kind);

// The format of `kind` for the locale, in `zone`, made by `make` the first time; null where ICU makes none.
const icu::DateFormat* keptFormat(const char16_t* kind, FormatMaker make, const QLocale& locale,
                                  const QTimeZone& zone) {
    thread_local std::map<QString, std::unique_ptr<icu::DateFormat>> kept;
    QString key = QString::fromUtf16(kind) + u'\n' + locale.name() + u'\n' + QString::fromUtf8(zone.id());
    if (const auto found = kept.find(key); found != kept.end()) return found->second.get();
    if (kept.size() >= keptFormatLimit) kept.clear();
    std::unique_ptr<icu::DateFormat> format = make(icuLocale(locale), kind);
    if (format) format->adoptTimeZone(icuTimeZoneOf(zone).release());
    return kept.emplace(std::move(key), std::move(format)).first->second.get();
}

// The locale's best pattern for the fields of the skeleton `kind`.
std::unique_ptr<icu::DateFormat> skeletonFormat(const icu::Locale& where, const char16_t* kind) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status)) return nullptr;
    const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(kind), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
    if (U_FAILURE(status)) return nullptr;
    return format;
}

// The locale's abbreviated date style, without the time.
std::unique_ptr<icu::DateFormat> abbreviatedDateFormat(const icu::Locale& where, const char16_t*) {
    return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, where));
}

QString formatted(const icu::DateFormat& format, Date date) {
    icu::UnicodeString label;
    format.format(CalendarDayArithmetic::calendarMilliseconds(date), label);
    return fromICU(label);
}

// The start relative to now in the largest calendar unit the two differ by, in the locale's words.
QString relativePhrase(Date start, Date now, const QLocale& locale, const QTimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icuLocale(locale);
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icuTimeZoneOf(zone).release(), where, status));
    if (U_FAILURE(status)) return {};
    calendar->setTime(CalendarDayArithmetic::calendarMilliseconds(now), status);
    constexpr std::array<std::pair<UCalendarDateFields, URelativeDateTimeUnit>, 7> units{{
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
        {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
        {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    }};
    int32_t offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto& [field, relativeUnit] : units) {
        // Each difference moves the calendar on by it, so the next unit counts what is left.
        offset = calendar->fieldDifference(CalendarDayArithmetic::calendarMilliseconds(start), field, status);
        unit = relativeUnit;
        if (U_FAILURE(status)) return {};
        if (offset != 0) break;
    }
    icu::RelativeDateTimeFormatter formatter(where, status);
    icu::UnicodeString phrase;
    formatter.format(offset, unit, phrase, status);
    return U_FAILURE(status) ? QString() : fromICU(phrase);
}

// `date` in the locale's best pattern for the fields of `skeleton`; empty for a date no clock can show.
QString skeletonText(Date date, const char16_t* skeleton, const QLocale& locale, const QTimeZone& zone) {
    if (!zonedDateTime(date, zone)) return {};
    const icu::DateFormat* format = keptFormat(skeleton, skeletonFormat, locale, zone);
    return format ? formatted(*format, date) : QString();
}

// The same, its first letter upper-cased.
QString skeletonLabel(Date date, const char16_t* skeleton, const QLocale& locale, const QTimeZone& zone) {
    return withCapital(skeletonText(date, skeleton, locale, zone), locale);
}

}  // namespace

QString timeOfDayLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    return skeletonText(date, u"jmm", locale, zone);
}

std::optional<QDateTime> zonedDateTime(Date date, const QTimeZone& zone) {
    const double since1970 = CalendarDate::secondsSince1970(date);
    if (!(std::abs(since1970) < furthestSecondsSince1970)) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::round(since1970 * 1000)), zone);
}

QString timeLabel(const CalendarContent& event, const QLocale& locale, const QTimeZone& zone) {
    if (event.isAllDay) return text("All-day");
    return timeOfDayLabel(event.startDate, locale, zone);
}

QString rangeLabel(const CalendarContent& event, const QLocale& locale, const QTimeZone& zone) {
    if (event.isAllDay) return text("All-day");
    const QString start = timeOfDayLabel(event.startDate, locale, zone);
    const QString end = timeOfDayLabel(event.endDate, locale, zone);
    // Equal times name one minute only for an event shorter than a minute: a longer one may read the same
    // across the hour the clocks repeat, or over a whole day.
    const double length = event.endDate.secondsSinceReferenceDate - event.startDate.secondsSinceReferenceDate;
    if (end == start && length < secondsPerMinute) return start;
    return start + QChar(0x2013) + end;
}

QString relativeLabel(const CalendarContent& event, Date now, const QLocale& locale, const QTimeZone& zone) {
    if (event.endDate.secondsSinceReferenceDate <= now.secondsSinceReferenceDate) return text("Ended");
    if (event.isAllDay && event.startDate.secondsSinceReferenceDate <= now.secondsSinceReferenceDate) {
        return text("Today");
    }
    const double ahead = event.startDate.secondsSinceReferenceDate - now.secondsSinceReferenceDate;
    if (ahead <= 0) return text("now");
    const double minutes = std::ceil(ahead / secondsPerMinute);
    if (minutes <= lastMinuteCount) return localizedFormat("in %d min", static_cast<std::int64_t>(minutes));
    if (!zonedDateTime(event.startDate, zone) || !zonedDateTime(now, zone)) return {};
    return relativePhrase(event.startDate, now, locale, zone);
}

QString weekdayLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    const std::optional<QDateTime> day = zonedDateTime(date, zone);
    if (!day) return {};
    return withCapital(locale.dayName(day->date().dayOfWeek(), QLocale::ShortFormat), locale);
}

QString weekdayDayLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    return skeletonLabel(date, u"EEEd", locale, zone);
}

QString weekdayDayMonthLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    return skeletonLabel(date, u"EEEdMMM", locale, zone);
}

QString abbreviatedDateLabel(Date date, const QLocale& locale, const QTimeZone& zone) {
    if (!zonedDateTime(date, zone)) return {};
    const icu::DateFormat* format = keptFormat(u"medium date", abbreviatedDateFormat, locale, zone);
    return format ? formatted(*format, date) : QString();
}

QString offlineLabel(const std::string& calendars) {
    return localizedFormat("Offline — showing %@ as last synced", QString::fromStdString(calendars));
}

QString missingLabel(const CalendarsMissing& missing) {
    QStringList said;
    if (missing.unread) said.push_back(localizedFormat("Could not read %@", QString::fromStdString(*missing.unread)));
    if (missing.loading) said.push_back(localizedFormat("Loading %@…", QString::fromStdString(*missing.loading)));
    if (missing.offline) said.push_back(offlineLabel(*missing.offline));
    return said.join(QStringLiteral(" · "));
}

QString unreadDetail(const CalendarsMissing& missing) {
    QStringList said;
    if (missing.unread) said.push_back(QString::fromStdString(*missing.unread));
    if (missing.offline) said.push_back(offlineLabel(*missing.offline));
    return said.join(QStringLiteral(" · "));
}

}  // namespace nimbrel::CalendarGlanceFormatter
