/*
 * Holds the event form's rules as functions that keep no state, so the widget only gathers inputs
 * and shows results. Dates are proposed and carried along in seconds since the reference date. The
 * list of calendars is first reduced to the writable ones, and the selection and its colour are
 * then looked up in the list passed in. When saving, canSave decides first; then either draft
 * builds the event or refusal names the reason, which errorMessage turns into a sentence.
 */
#include "app/today/QuickAddPresentation.h"

#include <algorithm>
#include <cmath>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/today/AgendaRowsPresentation.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel::QuickAddPresentation {

namespace {

using NimbrelLocalization::text;

// Shared by canSave and refusal so that both agree on what blank means: a title of spaces alone is
// blank.
bool titleIsBlank(const std::string& title) {
    return trimmingWhitespace(title).empty();
}

}  // namespace

QuickAddMetrics metrics(double sizeScale) {
    const double k = AgendaRowsPresentation::sizeFactor(sizeScale);
    return {.k = k,
            .spacing = 7 * k,
            .padding = 9 * k,
            .radius = 14 * k,
            .rowHeight = std::max(28.0, 28 * k),
            .rowRadius = 8 * k,
            .labelWidth = 43 * k};
}

Date defaultStart(Date now) {
    // Rounds up to a multiple of 900 seconds: 1000 becomes 1800, and 1800 stays 1800.
    return Date{std::ceil(now.secondsSinceReferenceDate / quarterHour) * quarterHour};
}

Date defaultEnd(Date start) {
    return Date{start.secondsSinceReferenceDate + defaultLength};
}

Date keptEnd(Date oldStart, Date newStart, Date end) {
    // The length is measured from the old start, so the caller must still have that value when the
    // start moves. With a start of 900 and an end of 4500, moving to 1800 gives 5400. An end at or
    // before the old start gives a length of zero or less, which is raised to 60 seconds.
    const double length = end.secondsSinceReferenceDate - oldStart.secondsSinceReferenceDate;
    return Date{newStart.secondsSinceReferenceDate + std::max(shortestLength, length)};
}

std::vector<CalendarDescriptor> writableCalendars(const std::vector<CalendarDescriptor>& descriptors) {
    std::vector<CalendarDescriptor> writable;
    std::copy_if(descriptors.begin(), descriptors.end(), std::back_inserter(writable),
                 [](const CalendarDescriptor& calendar) { return calendar.isWritable; });
    return writable;
}

std::optional<std::string> preferredCalendarID(const std::vector<CalendarDescriptor>& calendars) {
    if (calendars.empty()) return std::nullopt;
    // If several calendars are marked as default, the first in the list wins.
    const auto preferred = std::find_if(calendars.begin(), calendars.end(),
                                        [](const CalendarDescriptor& calendar) { return calendar.isDefault; });
    return preferred != calendars.end() ? preferred->id : calendars.front().id;
}

std::optional<std::string> keptSelection(const std::optional<std::string>& selected,
                                         const std::vector<CalendarDescriptor>& calendars) {
    // No selection counts as not listed, so the first filling of the list and the loss of the
    // chosen calendar both end at the preferred one.
    const bool listed = selected && std::any_of(calendars.begin(), calendars.end(),
                                                [&](const CalendarDescriptor& c) { return c.id == *selected; });
    return listed ? selected : preferredCalendarID(calendars);
}

QString calendarMenuTitle(const CalendarDescriptor& calendar) {
    const QString title = AgendaRowsPresentation::oneLine(calendar.title);
    if (!calendar.sourceTitle || calendar.sourceTitle->empty()) return title;
    return title + QStringLiteral(" — ") + AgendaRowsPresentation::oneLine(*calendar.sourceTitle);
}

RGBAColor selectedCalendarColor(const std::optional<std::string>& selected,
                                const std::vector<CalendarDescriptor>& calendars) {
    const auto match = std::find_if(calendars.begin(), calendars.end(),
                                    [&](const CalendarDescriptor& calendar) { return calendar.id == selected; });
    // The tint stands in for a missing selection, for an ID that is not in the list and, below,
    // for a colour string that does not parse.
    if (!selected || match == calendars.end()) return DesignTokens::tintTimer;
    return RGBAColor::fromHexString(match->colorHex).value_or(DesignTokens::tintTimer);
}

bool canSave(const QuickAddInputs& inputs) {
    // The end must be strictly later, so an event of zero length is refused. A running save blocks
    // a second one, which would create the event twice.
    return !titleIsBlank(inputs.title) &&
           inputs.endDate.secondsSinceReferenceDate > inputs.startDate.secondsSinceReferenceDate &&
           !inputs.writableCalendars.empty() && !inputs.isSaving;
}

// Call this only for inputs that canSave turned down over title, calendars or dates. The last
// answer is reached by elimination: the dates themselves are not compared here.
CalendarMutationError refusal(const QuickAddInputs& inputs) {
    if (titleIsBlank(inputs.title)) return CalendarMutationError::emptyTitle;
    if (inputs.writableCalendars.empty()) return CalendarMutationError::noWritableCalendar;
    return CalendarMutationError::invalidDateRange;
}

// Checks nothing, so canSave comes first. The title keeps its surrounding spaces, as trimming
// serves only the blank test.
CalendarDraft draft(const QuickAddInputs& inputs) {
    return {.title = inputs.title,
            .startDate = inputs.startDate,
            .endDate = inputs.endDate,
            .isAllDay = false,
            .calendarID = inputs.selectedCalendarID,
            .location = inputs.location};
}

QString errorMessage(CalendarMutationError error) {
    // Without a default label, compilers that check enum switches can point out an error added
    // later and not handled here. The return after the switch covers a value outside the
    // enumerators.
    switch (error) {
    case CalendarMutationError::permissionRequired:
        return text("Calendar access is required to add events.");
    case CalendarMutationError::emptyTitle:
        return text("Enter an event title.");
    case CalendarMutationError::titleTooLong:
        return text("The event title is too long.");
    case CalendarMutationError::locationTooLong:
        return text("The location is too long.");
    case CalendarMutationError::invalidDateRange:
        return text("End time must be after start time.");
    case CalendarMutationError::invalidURL:
    case CalendarMutationError::invalidTimeZone:
        return text("The event details are invalid.");
    case CalendarMutationError::calendarUnavailable:
        return text("The selected calendar is no longer available.");
    case CalendarMutationError::calendarReadOnly:
        return text("The selected calendar is read-only.");
    case CalendarMutationError::noWritableCalendar:
        return text("No writable calendar is available.");
    case CalendarMutationError::saveFailed:
        return text("The event could not be saved.");
    }
    return text("The event could not be saved.");
}

}  // namespace nimbrel::QuickAddPresentation
