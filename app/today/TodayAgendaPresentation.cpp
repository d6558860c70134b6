/*
 * Decides what the Today agenda shows and how its quick-add button reacts. The functions of the
 * TodayAgendaPresentation namespace keep no state: grid() turns the events and the time into
 * cells, and status() turns the source's state into an optional row beneath them.
 * AgendaQuickAddToggle is the stateful part, remembering an open form and a pending access request
 * between calls. Its toggle() returns the effect for the caller to carry out, and a later
 * sourceStateChanged() can open the form that the press could not.
 */
#include "app/today/TodayAgendaPresentation.h"

#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlancePolicy.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

using State = CalendarHub::SourceState;
using NimbrelLocalization::text;

// An event or next-day cell must have its event set, since it is dereferenced unchecked. The
// prefixes keep the two kinds apart even for equal event ids, and the fixed names stay unique
// because grid() adds at most one date cell and one spacer.
std::string AgendaCell::id() const {
    switch (kind) {
    case Kind::date:
        return "date";
    case Kind::spacer:
        return "spacer";
    case Kind::event:
        return "event." + event->id();
    case Kind::nextDay:
        return "next." + event->id();
    case Kind::overflow:
        return "overflow." + std::to_string(count);
    }
    return {};
}

AgendaQuickAddToggle::Effect AgendaQuickAddToggle::toggle(State state, bool textEntryIsActive) {
    if (formIsOpen_) {
        // The form still counts as open here; formClosed() clears the flag once the cancelled
        // entry has closed it.
        if (textEntryIsActive) return Effect::cancelTextEntry;
        formIsOpen_ = false;
        return Effect::none;
    }
    switch (state) {
    case State::disabled:
        return Effect::openSourcesSettings;
    case State::loading:
        return Effect::none;
    case State::needsPermission:
        // The form stays closed for now; this flag lets sourceStateChanged() open it when access
        // arrives.
        awaitsAuthorization_ = true;
        return Effect::requestCalendarAccess;
    case State::denied:
        return Effect::none;
    case State::active:
    case State::empty:
    case State::unreadable:
        formIsOpen_ = true;
        return Effect::none;
    }
    return Effect::none;
}

void AgendaQuickAddToggle::sourceStateChanged(State state) {
    // Loading and needsPermission leave the wait untouched, so a grant that passes through loading
    // first still opens the form.
    if (state == State::disabled || state == State::denied) awaitsAuthorization_ = false;
    if ((state == State::active || state == State::empty || state == State::unreadable) && awaitsAuthorization_) {
        awaitsAuthorization_ = false;
        formIsOpen_ = true;
    }
}

namespace TodayAgendaPresentation {

AgendaGrid grid(const CalendarContentList& upcoming, const std::optional<CalendarContent>& next, Date now,
                const icu::Calendar* calendar) {
    AgendaGrid grid;
    grid.remaining = CalendarGlancePolicy::remainingEvents(upcoming, now, std::nullopt, calendar);
    const std::size_t shown = grid.remaining.size() <= maximumEventCells ? grid.remaining.size() : maximumEventCells;
    const Date tomorrow = CalendarGlancePolicy::dayEnd(now, calendar);
    std::optional<CalendarContent> nextDay;
    // A next event that starts before the day's end is dropped here; one that starts exactly at
    // the boundary counts as the next day's.
    if (next && next->startDate.secondsSinceReferenceDate >= tomorrow.secondsSinceReferenceDate) nextDay = next;

    grid.cells.push_back({.kind = AgendaCell::Kind::date});
    if (shown == 0 && nextDay) {
        // Beside the date cell, in the second column.
        grid.cells.push_back({.kind = AgendaCell::Kind::nextDay, .event = nextDay});
        return grid;
    }
    for (std::size_t index = 0; index < shown; ++index) {
        grid.cells.push_back({.kind = AgendaCell::Kind::event, .event = grid.remaining[index]});
    }
    // The full remaining list is kept, so the rest can be counted: 9 events give 6 event cells and
    // an overflow cell of 3.
    if (grid.remaining.size() > shown) {
        grid.cells.push_back(
            {.kind = AgendaCell::Kind::overflow, .count = static_cast<int>(grid.remaining.size() - shown)});
    }
    // An odd cell count means the last row is half full. The date and two events make 3 cells, so
    // a spacer fills the fourth place; the date, six events and an overflow cell make 8 and need
    // none.
    if (nextDay) {
        // The next day starts a row of its own, in the first column.
        if (grid.cells.size() % 2 == 1) grid.cells.push_back({.kind = AgendaCell::Kind::spacer});
        grid.cells.push_back({.kind = AgendaCell::Kind::nextDay, .event = nextDay});
    }
    return grid;
}

std::optional<AgendaStatus> status(State state, const CalendarsMissing& missing, bool listsEvents) {
    // Shared by the loading state and by a readable store with a calendar still being read. The
    // row has a symbol for its action but no title or action.
    const auto loadingRow = [&missing] {
        return AgendaStatus{
            .symbol = QStringLiteral("calendar"),
            .text = missing.loading ? CalendarGlanceFormatter::missingLabel(missing) : text("Collecting…"),
            .tint = DesignTokens::textTertiary,
            .actionSymbol = QStringLiteral("gearshape"),
            .isLoading = true};
    };
    // Events listed while the store is away are its last read: the row says it is away.
    if (listsEvents && !missing.any() && state != State::denied) return std::nullopt;
    // Listed events with nothing missing got no row above, whatever the state, except denied. The
    // cases below therefore serve an empty list, a missing calendar or refused access.
    switch (state) {
    case State::disabled:
        return AgendaStatus{.symbol = QStringLiteral("calendar.badge.minus"),
                            .text = text("Off"),
                            .tint = DesignTokens::textSecondary,
                            .actionTitle = text("Sources"),
                            .actionSymbol = QStringLiteral("gearshape"),
                            .action = AgendaStatusAction::openSourcesSettings};
    case State::loading:
        return loadingRow();
    case State::needsPermission:
        return AgendaStatus{.symbol = QStringLiteral("calendar.badge.plus"),
                            .text = text("Needs permission"),
                            .tint = DesignTokens::tintWarning,
                            .actionTitle = text("Grant Access"),
                            .actionSymbol = QStringLiteral("checkmark.shield"),
                            .action = AgendaStatusAction::requestCalendarAccess};
    case State::denied:
        return AgendaStatus{.symbol = QStringLiteral("calendar.badge.exclamationmark"),
                            .text = text("Calendars unavailable"),
                            .tint = DesignTokens::tintWarning};
    case State::unreadable:
        return AgendaStatus{.symbol = QStringLiteral("calendar.badge.exclamationmark"),
                            .text = missing.unread ? CalendarGlanceFormatter::missingLabel(missing)
                                                   : text("Calendar could not be read"),
                            .tint = DesignTokens::tintWarning};
    case State::active:
    case State::empty:
        // Loading is tested before offline, so when both are set the row shows progress and not
        // the warning.
        if (missing.loading) return loadingRow();
        if (missing.offline) {
            return AgendaStatus{.symbol = QStringLiteral("wifi.slash"),
                                .text = CalendarGlanceFormatter::missingLabel(missing),
                                .tint = DesignTokens::tintWarning};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QString quickAddSymbol(bool formIsOpen) {
    return formIsOpen ? QStringLiteral("xmark") : QStringLiteral("plus");
}

QString quickAddLabel(bool formIsOpen) {
    return text(formIsOpen ? "Cancel new event" : "New event");
}

bool controlsShown(bool hovering, bool keyboardMode, bool formIsOpen) {
    return hovering || keyboardMode || formIsOpen;
}

}  // namespace TodayAgendaPresentation
}  // namespace nimbrel
