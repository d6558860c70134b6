/*
 * Each setter checks the calling thread and then replaces one observable value, leaving the others
 * alone. A writer that changes the state, the events and the failure text therefore makes separate
 * calls, and a read between two of them, such as `missing()`, can combine old and new values.
 */
#include "app/calendar/CalendarHub.h"

#include <utility>

namespace nimbrel {

// Unreadable counts as showing because the events of the other calendars still stand. The switch
// has no default, so a compiler that warns about unhandled enumerators can point out a newly added
// state.
bool CalendarHub::showsEvents(SourceState state) {
    switch (state) {
    case SourceState::loading:
    case SourceState::active:
    case SourceState::empty:
    case SourceState::unreadable:
        return true;
    case SourceState::disabled:
    case SourceState::needsPermission:
    case SourceState::denied:
        return false;
    }
    // Reached only by a value that is none of the enumerators.
    return false;
}

void CalendarHub::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_.set(enabled);
}

void CalendarHub::setSourceState(SourceState state) {
    affinity_.check();
    sourceState_.set(state);
}

void CalendarHub::setNext(std::optional<CalendarContent> next) {
    affinity_.check();
    next_.set(std::move(next));
}

void CalendarHub::setUpcoming(CalendarContentList upcoming) {
    affinity_.check();
    upcoming_.set(std::move(upcoming));
}

void CalendarHub::setCalendarDescriptors(std::vector<CalendarDescriptor> descriptors) {
    affinity_.check();
    calendarDescriptors_.set(std::move(descriptors));
}

void CalendarHub::setMutationState(CalendarMutationState state) {
    affinity_.check();
    mutationState_.set(state);
}

void CalendarHub::setReadFailure(std::optional<std::string> failure) {
    affinity_.check();
    readFailure_.set(std::move(failure));
}

void CalendarHub::setLoadingCalendars(std::optional<std::string> calendars) {
    affinity_.check();
    loadingCalendars_.set(std::move(calendars));
}

void CalendarHub::setOfflineCalendars(std::optional<std::string> calendars) {
    affinity_.check();
    offlineCalendars_.set(std::move(calendars));
}

}  // namespace nimbrel
