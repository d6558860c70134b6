#pragma once

#include <optional>
#include <string>
#include <vector>

#include <unicode/calendar.h>
#include <QString>

#include "app/calendar/CalendarHub.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"
#include "core/events/CalendarContentList.h"

namespace nimbrel {

// One cell of the agenda's two-column grid.
struct AgendaCell {
    enum class Kind { date, event, overflow, spacer, nextDay };

    Kind kind = Kind::date;
    // The event of an event or next-day cell.
    std::optional<CalendarContent> event{};
    // The events an overflow cell stands for.
    int count = 0;

    // "date", "spacer", "event." or "next." and the event's id, "overflow." and the count.
    std::string id() const;
    bool operator==(const AgendaCell&) const = default;
};

// The agenda's grid at one moment, and the day's events that have not ended (the date cell's and the
// status row's input).
struct AgendaGrid {
    std::vector<AgendaCell> cells{};
    CalendarContentList remaining{};

    bool operator==(const AgendaGrid&) const = default;
};

// What a status row's button does.
enum class AgendaStatusAction { openSourcesSettings, requestCalendarAccess };

// The row under the grid that says why no event is listed.
struct AgendaStatus {
    QString symbol{};
    QString text{};
    RGBAColor tint{};
    std::optional<QString> actionTitle{};
    QString actionSymbol{};
    bool isLoading = false;
    std::optional<AgendaStatusAction> action{};

    bool operator==(const AgendaStatus&) const = default;
};

// The agenda's "New event" button, pressed or pending. It keeps whether the form is open and whether a
// grant of calendar access is awaited to open it.
class AgendaQuickAddToggle {
public:
    // What a press or a change of the source's state asks of the page.
    enum class Effect {
        none,
        openSourcesSettings,
        requestCalendarAccess,
        // Close the form through the store's text entry: its cancel handler closes the form.
        cancelTextEntry,
    };

    // Whether the page shows the button at all: not while the calendar store does not answer (refused
    // access), where no event can be written.
    static bool isOffered(CalendarHub::SourceState state) { return state != CalendarHub::SourceState::denied; }

    bool formIsOpen() const { return formIsOpen_; }
    bool awaitsAuthorization() const { return awaitsAuthorization_; }

    // "New event" or "Cancel new event" pressed.
    Effect toggle(CalendarHub::SourceState state, bool textEntryIsActive);
    // The calendar source's state changed; a grant opens the form that waited for it.
    void sourceStateChanged(CalendarHub::SourceState state);
    // The form closed itself (saved or cancelled).
    void formClosed() { formIsOpen_ = false; }

private:
    bool formIsOpen_ = false;
    bool awaitsAuthorization_ = false;
};

namespace TodayAgendaPresentation {

inline constexpr std::size_t maximumEventCells = 6;

// The cells for `now`: the date cell, today's remaining events in `calendar` (six at most, then an
// overflow cell), and the next event when it starts tomorrow or later, starting a row of its own.
AgendaGrid grid(const CalendarContentList& upcoming, const std::optional<CalendarContent>& next, Date now,
                const icu::Calendar* calendar);

// The status row for the source's state under a grid that lists some of today's events (`listsEvents`) or
// none. Refused access means that the calendar store does not answer: the calendars read as unavailable,
// with no button. A calendar missing from the events is named with or without them: one that could not be
// read with why, one still being read, and one shown from the store's last copy as offline; with events,
// nothing else is said.
std::optional<AgendaStatus> status(CalendarHub::SourceState state, const CalendarsMissing& missing = {},
                                   bool listsEvents = false);

// The quick-add button's symbol and label.
QString quickAddSymbol(bool formIsOpen);
QString quickAddLabel(bool formIsOpen);

// The page controls show while the pointer is over the agenda, the island takes keys, or the form is open.
bool controlsShown(bool hovering, bool keyboardMode, bool formIsOpen);

}  // namespace TodayAgendaPresentation
}  // namespace nimbrel
