#include "platform/simulated/SimulatedCalendarStoreClient.h"

#include <algorithm>
#include <string>
#include <utility>

namespace nimbrel {

SimulatedCalendarStoreClient::SimulatedCalendarStoreClient(SimulatedSystem& system,
                                                           std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      mainExecutor_(mainExecutor),
      changes_(
          system, std::move(mainExecutor), SimulatedSection::calendar,
          [](const SimulatedSystemState& state) { return state.calendar; },
          [this](const SimulatedCalendarState&) { observers_.notify(); }) {}

SimulatedCalendarState SimulatedCalendarStoreClient::current() const {
    return system_.state().calendar;
}

CalendarStoreClient::Access SimulatedCalendarStoreClient::access() const {
    const SimulatedCalendarState state = current();
    if (!state.serviceAvailable) return Access::denied;
    switch (state.access) {
    case SimulatedCalendarState::Access::notDetermined:
        return Access::notDetermined;
    case SimulatedCalendarState::Access::authorized:
        return Access::authorized;
    case SimulatedCalendarState::Access::denied:
        break;
    }
    return Access::denied;
}

std::optional<std::string> SimulatedCalendarStoreClient::unavailableDetail() const {
    if (current().serviceAvailable) return std::nullopt;
    return "the simulated calendar service does not answer";
}

// Asked while undecided, the simulated person allows it; the answer comes in a later turn.
void SimulatedCalendarStoreClient::requestAccess(std::function<void(bool granted)> answer) {
    system_.update([](SimulatedSystemState& state) {
        if (state.calendar.access == SimulatedCalendarState::Access::notDetermined) {
            state.calendar.access = SimulatedCalendarState::Access::authorized;
        }
    });
    mainExecutor_->post([this, answer = std::move(answer)] { answer(access() == Access::authorized); });
}

std::vector<CalendarStoreCalendar> SimulatedCalendarStoreClient::calendars() const {
    const SimulatedCalendarState state = current();
    return state.serviceAvailable ? state.calendars : std::vector<CalendarStoreCalendar>{};
}

std::optional<std::string> SimulatedCalendarStoreClient::defaultCalendarID() const {
    return current().defaultCalendarID;
}

std::vector<CalendarStoreEvent> SimulatedCalendarStoreClient::events(Date start, Date end,
                                                                     const std::vector<std::string>& calendarIDs) {
    const SimulatedCalendarState state = current();
    std::vector<CalendarStoreEvent> found;
    if (!state.serviceAvailable) return found;
    for (const SimulatedCalendarEvent& simulated : state.events) {
        const CalendarStoreEvent& event = simulated.event;
        if (!event.calendarID ||
            std::find(calendarIDs.begin(), calendarIDs.end(), *event.calendarID) == calendarIDs.end()) {
            continue;
        }
        const int occurrences = simulated.repeatIntervalSeconds ? std::clamp(simulated.repeatCount, 0, 1000) : 1;
        for (int index = 0; index < occurrences; ++index) {
            const double shift = index * simulated.repeatIntervalSeconds.value_or(0);
            CalendarStoreEvent occurrence = event;
            occurrence.startDate.secondsSinceReferenceDate += shift;
            occurrence.endDate.secondsSinceReferenceDate += shift;
            if (occurrence.startDate.secondsSinceReferenceDate < end.secondsSinceReferenceDate &&
                occurrence.endDate.secondsSinceReferenceDate > start.secondsSinceReferenceDate) {
                found.push_back(std::move(occurrence));
            }
        }
    }
    return found;
}

void SimulatedCalendarStoreClient::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                                        std::function<void(SaveResult)> answer) {
    std::optional<CalendarStoreEvent> saved;
    system_.update([&](SimulatedSystemState& state) {
        if (state.calendar.saveFails || !state.calendar.serviceAvailable) return;
        ++state.calendar.savedCount;
        CalendarStoreEvent event{
            .eventIdentifier = "saved-" + std::to_string(state.calendar.savedCount),
            .title = draft.title,
            .startDate = draft.startDate,
            .endDate = draft.endDate,
            .isAllDay = draft.isAllDay,
            .url = draft.url,
            .location = draft.location,
            .calendarID = calendarID,
        };
        state.calendar.events.push_back({.event = event});
        saved = std::move(event);
    });
    SaveResult result = SaveFailure{};
    if (saved) result = std::move(*saved);
    mainExecutor_->post([answer = std::move(answer), result = std::move(result)] { answer(result); });
}

Subscription SimulatedCalendarStoreClient::observeChanges(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
