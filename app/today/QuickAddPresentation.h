#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "core/appearance/RGBAColor.h"
#include "core/calendar/CalendarDescriptor.h"
#include "core/calendar/CalendarDraft.h"
#include "core/calendar/CalendarMutationError.h"
#include "core/events/Date.h"

namespace nimbrel {

// What the event form holds when it is saved.
struct QuickAddInputs {
    // As typed.
    std::string title{};
    std::string location{};
    Date startDate{};
    Date endDate{};
    std::optional<std::string> selectedCalendarID{};
    std::vector<CalendarDescriptor> writableCalendars{};
    // The calendar hub's creation state is saving.
    bool isSaving = false;
};

// The lengths of the form at the size factor k (the size scale kept in 0.8...1.6).
struct QuickAddMetrics {
    double k{};
    double spacing{};     // 7 × k between the rows
    double padding{};     // 9 × k around them
    double radius{};      // 14 × k
    double rowHeight{};   // 28 × k, never under 28
    double rowRadius{};   // 8 × k
    double labelWidth{};  // 43 × k, the least width of a date row's label

    bool operator==(const QuickAddMetrics&) const = default;
};

namespace QuickAddPresentation {

inline constexpr double quarterHour = 900;
inline constexpr double defaultLength = 3600;
// The shortest event the form keeps when its start moves, and the end picker's least distance.
inline constexpr double shortestLength = 60;

QuickAddMetrics metrics(double sizeScale);

// The next quarter hour of the reference date's clock (UTC quarter hours), or `now` when it is on one.
Date defaultStart(Date now);
Date defaultEnd(Date start);
// The end after the start moved from `oldStart` to `newStart`: the event keeps its length, at least a minute.
Date keptEnd(Date oldStart, Date newStart, Date end);

// The descriptors that take new events, in the given order.
std::vector<CalendarDescriptor> writableCalendars(const std::vector<CalendarDescriptor>& descriptors);
// The default calendar, else the first; none for an empty list.
std::optional<std::string> preferredCalendarID(const std::vector<CalendarDescriptor>& calendars);
// The selection after the list changed: kept while its calendar is listed, else the preferred one.
std::optional<std::string> keptSelection(const std::optional<std::string>& selected,
                                         const std::vector<CalendarDescriptor>& calendars);
// "title — account" when the account's title is present and not empty, else the title.
QString calendarMenuTitle(const CalendarDescriptor& calendar);
// The selected calendar's colour, or the timer tint.
RGBAColor selectedCalendarColor(const std::optional<std::string>& selected,
                                const std::vector<CalendarDescriptor>& calendars);

bool canSave(const QuickAddInputs& inputs);
// Why a save that cannot go ahead is refused: the title first, then the calendars, then the dates.
CalendarMutationError refusal(const QuickAddInputs& inputs);
// The timed event the form asks for: title and location as typed, no link, the user's zone.
CalendarDraft draft(const QuickAddInputs& inputs);

// The sentence shown for an error (localized).
QString errorMessage(CalendarMutationError error);

}  // namespace QuickAddPresentation
}  // namespace nimbrel
