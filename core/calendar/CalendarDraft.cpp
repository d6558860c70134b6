/*
 * Turns the raw input of a new event into a record ready to be stored, or into the first error
 * met. Each check returns at once, so a later fault shows only after the earlier ones are mended.
 * Optional texts are normalised before they are checked, so a field of blanks counts as absent and
 * cannot fail. The result is built only after the last check, so no half-checked record leaves
 * here.
 */
#include "core/calendar/CalendarDraft.h"

#include <cmath>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "core/calendar/CalendarDayArithmetic.h"
#include "core/events/AbsoluteURL.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {
namespace {

// Characters as the person sees them (extended grapheme clusters).
std::size_t userCharacterCount(std::string_view text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without an iterator, code points are counted instead, which can only be stricter: an "e"
    // with a separate combining accent then counts as 2, not 1.
    if (U_FAILURE(status) || !characters) return static_cast<std::size_t>(unicode.countChar32());
    characters->setText(unicode);
    std::size_t count = 0;
    for (std::int32_t boundary = characters->next(); boundary != icu::BreakIterator::DONE;
         boundary = characters->next()) {
        ++count;
    }
    return count;
}

// Absent stays absent; otherwise trimmed, and blank becomes absent.
std::optional<std::string> normalisedDraftText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trimmingWhitespace(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

bool isKnownTimeZone(const std::string& identifier) {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
    if (!zone) return false;
    icu::UnicodeString found;
    zone->getID(found);
    // ICU answers an identifier it does not know with its unknown zone rather than null, so only
    // the identifier of the zone it gives back tells them apart.
    return found != icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

bool isHTTPSWithHost(const std::optional<AbsoluteURL>& url) {
    if (!url || !url->host || url->host->empty() || url->scheme.size() != 5) return false;
    std::string scheme = url->scheme;
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme == "https";
}

}  // namespace

std::variant<ValidatedCalendarDraft, CalendarMutationError> CalendarDraft::validated(
    const icu::Calendar* calendar) const {
    using Error = CalendarMutationError;
    const std::string_view trimmedTitle = trimmingWhitespace(title);
    if (trimmedTitle.empty()) return Error::emptyTitle;
    // The trimmed title is measured, so surrounding blanks use up none of the limit: 200
    // characters pass, 201 fail.
    if (userCharacterCount(trimmedTitle) > ValidatedCalendarDraft::maximumTitleLength) return Error::titleTooLong;
    // This must come before the range checks: a comparison with NaN is false, so a NaN all-day end
    // would pass as not before its start.
    if (!std::isfinite(startDate.secondsSinceReferenceDate) || !std::isfinite(endDate.secondsSinceReferenceDate)) {
        return Error::invalidDateRange;
    }

    Date start = startDate;
    Date end = endDate;
    if (isAllDay) {
        const Date startDay = CalendarDayArithmetic::startOfDay(startDate, calendar).value_or(startDate);
        const Date endDay = CalendarDayArithmetic::startOfDay(endDate, calendar).value_or(endDate);
        // Days are compared, not times: an all-day draft from 15:00 to 09:00 of the same day
        // passes, though a timed one would fail.
        if (endDay.secondsSinceReferenceDate < startDay.secondsSinceReferenceDate) return Error::invalidDateRange;
        start = startDay;
        // An end on a later day is the midnight that closes the event, so Monday to Wednesday
        // covers Monday and Tuesday. An end on the same day would leave it empty, so it moves to
        // the next midnight.
        if (endDay.secondsSinceReferenceDate > startDay.secondsSinceReferenceDate) {
            end = endDay;
        } else {
            end = CalendarDayArithmetic::addingDays(startDay, 1, calendar)
                      .value_or(Date{startDay.secondsSinceReferenceDate + CalendarDayArithmetic::secondsPerDay});
        }
    } else if (!(endDate.secondsSinceReferenceDate > startDate.secondsSinceReferenceDate)) {
        // Equal start and end fail too, so a timed event has a length above zero.
        return Error::invalidDateRange;
    }

    std::optional<std::string> normalisedLocation = normalisedDraftText(location);
    if (normalisedLocation && userCharacterCount(*normalisedLocation) > ValidatedCalendarDraft::maximumLocationLength) {
        return Error::locationTooLong;
    }

    std::optional<std::string> url;
    if (const std::optional<std::string> link = normalisedDraftText(urlString)) {
        const std::optional<AbsoluteURL> parsed = AbsoluteURL::parse(*link);
        if (!isHTTPSWithHost(parsed)) return Error::invalidURL;
        url = parsed->text;
    }

    std::optional<std::string> zone = normalisedDraftText(timeZoneIdentifier);
    if (zone && !isKnownTimeZone(*zone)) return Error::invalidTimeZone;

    return ValidatedCalendarDraft{
        .title = std::string(trimmedTitle),
        .startDate = start,
        .endDate = end,
        .isAllDay = isAllDay,
        .calendarID = normalisedDraftText(calendarID),
        .location = std::move(normalisedLocation),
        .url = std::move(url),
        .timeZoneIdentifier = std::move(zone),
    };
}

}  // namespace nimbrel
