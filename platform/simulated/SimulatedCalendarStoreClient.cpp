/*
 * Plays the calendar store on top of the simulated system, including the delay with which a real
 * store passes changes on. A change of the calendar section leads to deliverAfterLatency, which
 * calls deliver at once or after a wait; deliver takes the section over into heard_, answers
 * pending access requests and then notifies the observers. Reads go through current, so during a
 * wait they show the section as last delivered. Saves go straight into the system and fail or
 * succeed by its present state.
 */
#include "platform/simulated/SimulatedCalendarStoreClient.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/calendar/EarliestOccurrences.h"

namespace nimbrel {

namespace {

// Lists of one calendar each that give `occurrences` (in order of their starts, then their ends) back when
// merged by their starts and ends, an earlier list's first among equals: one list of each calendar, in the
// order the calendars first come, unless occurrences that start and end together come in another order of
// their calendars; then a list of each run of one calendar.
std::vector<CalendarEventList> listsGiving(std::vector<CalendarStoreEvent> occurrences) {
    // Each occurrence must have a calendarID, which followEvents makes sure of. The calendars are
    // numbered in the order they first come, and that number is the place of their list.
    std::vector<std::string> calendars;
    std::map<std::string, std::size_t> listOf;
    bool oneEach = true;
    for (std::size_t index = 0; index < occurrences.size(); ++index) {
        const std::string& calendar = *occurrences[index].calendarID;
        if (listOf.emplace(calendar, calendars.size()).second) calendars.push_back(calendar);
        if (index == 0) continue;
        const CalendarStoreEvent& before = occurrences[index - 1];
        const bool together = before.startDate == occurrences[index].startDate &&
                              before.endDate == occurrences[index].endDate;
        // A merge puts the earlier list first among equals. With A at 9 to 10, then B and A both
        // at 11 to 12, A has list 0 and B list 1, so the merge would swap the last two; the result
        // is then the runs A, B, A. Comparing neighbours is enough, because any swap among equals
        // includes a neighbouring one.
        if (together && listOf.at(calendar) < listOf.at(*before.calendarID)) oneEach = false;
    }
    std::vector<CalendarEventList> lists;
    if (oneEach) {
        std::vector<std::vector<CalendarStoreEvent>> ofCalendar(calendars.size());
        for (CalendarStoreEvent& occurrence : occurrences)
            ofCalendar[listOf.at(*occurrence.calendarID)].push_back(std::move(occurrence));
        for (std::size_t index = 0; index < calendars.size(); ++index)
            lists.emplace_back(calendars[index], std::move(ofCalendar[index]));
        return lists;
    }
    std::vector<CalendarStoreEvent> run;
    const auto endRun = [&] {
        // Copied out first, because the exchange in the next statement empties the run it is read
        // from.
        std::string calendarID = *run.back().calendarID;
        lists.emplace_back(std::move(calendarID), std::exchange(run, {}));
    };
    for (CalendarStoreEvent& occurrence : occurrences) {
        if (!run.empty() && run.back().calendarID != occurrence.calendarID) endRun();
        run.push_back(std::move(occurrence));
    }
    if (!run.empty()) endRun();
    return lists;
}

}  // namespace

SimulatedCalendarStoreClient::SimulatedCalendarStoreClient(SimulatedSystem& system,
                                                           std::shared_ptr<Executor> mainExecutor,
                                                           TimeSource& timeSource)
    : system_(system),
      mainExecutor_(mainExecutor),
      timeSource_(timeSource),
      heard_(system.state().calendar),
      changes_(
          system, std::move(mainExecutor), SimulatedSection::calendar,
          [](const SimulatedSystemState& state) { return state.calendar; },
          [this](const SimulatedCalendarState&) { deliverAfterLatency(); }) {}

// While a change waits out the latency the program reads the section as it last heard of it, else as it
// is.
SimulatedCalendarState SimulatedCalendarStoreClient::current() const {
    return deliveryWaiting_ ? heard_ : system_.state().calendar;
}

// A delivery already waiting brings this change too.
void SimulatedCalendarStoreClient::deliverAfterLatency() {
    // The wait is not extended either: with a latency of 5 seconds, changes at 0 and at 3 seconds
    // both arrive at 5.
    if (deliveryWaiting_) return;
    // Read from the system and not from heard_, so a change that sets a new latency is itself
    // delayed by it.
    const double latency = system_.state().calendar.latencySeconds;
    if (latency > 0) {
        deliveryWaiting_ = true;
        delivery_ = spawn(deliverAfter(*this, timeSource_, latency));
    } else {
        deliver();
    }
}

Task SimulatedCalendarStoreClient::deliverAfter(SimulatedCalendarStoreClient& client, TimeSource& timeSource,
                                                double seconds) {
    const Duration wait = Duration::fromSeconds(seconds).value_or(Duration::zero());
    co_await timeSource.sleepFor(wait);
    const std::stop_token stop = co_await currentStopToken();
    // Tested before client is touched, so a task stopped during the wait delivers nothing.
    if (stop.stop_requested()) co_return;
    // Cleared before deliver runs; otherwise a change reported while the observers are being told
    // would be taken for one already on its way and never start a delivery of its own.
    client.deliveryWaiting_ = false;
    client.deliver();
}

void SimulatedCalendarStoreClient::deliver() {
    // Has to be compared before heard_ is overwritten. A change that was undone during the wait
    // leaves no difference, and the observers are not told.
    const bool changed = heard_ != system_.state().calendar;
    heard_ = system_.state().calendar;
    // Taken out of the member first, so an answer that calls requestAccess again adds to the new
    // list, not to the one being walked, and waits for a later delivery.
    std::vector<std::function<void(bool)>> answers = std::exchange(pendingAnswers_, {});
    for (const auto& answer : answers) {
        answer(access() == Access::authorized);
    }
    if (changed) observers_.notify();
}

CalendarStoreClient::Access SimulatedCalendarStoreClient::access() const {
    const SimulatedCalendarState state = current();
    // A service that does not answer reads as denied, whatever the person has decided.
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

// Asked while undecided, the simulated person allows it; the answer comes in a later turn, after the
// latency, with the section as it is then.
void SimulatedCalendarStoreClient::requestAccess(std::function<void(bool granted)> answer) {
    // Queued before the update, so a delivery that the update sets off already finds it.
    pendingAnswers_.push_back(std::move(answer));
    system_.update([](SimulatedSystemState& state) {
        if (state.calendar.access == SimulatedCalendarState::Access::notDetermined) {
            state.calendar.access = SimulatedCalendarState::Access::authorized;
        }
    });
    // The update changes nothing when access was already decided, so a delivery is asked for here
    // in any case. If another one comes first, it answers the request and this one finds none
    // pending.
    mainExecutor_->post([this] { deliverAfterLatency(); });
}

std::vector<CalendarStoreCalendar> SimulatedCalendarStoreClient::calendars() const {
    const SimulatedCalendarState state = current();
    return state.serviceAvailable ? state.calendars : std::vector<CalendarStoreCalendar>{};
}

std::optional<std::string> SimulatedCalendarStoreClient::defaultCalendarID() const {
    // Given even while the service does not answer, unlike the calendars.
    return current().defaultCalendarID;
}

// Collects the occurrences that start before end and finish after both start and from, for the
// given calendars only. Each event is expanded on its own into one EarliestOccurrences, which
// limits how many are kept, and listsGiving splits the result by calendar.
std::vector<CalendarEventList> SimulatedCalendarStoreClient::followEvents(Date start, Date end, Date from,
                                                                          const std::vector<std::string>& calendarIDs) {
    const SimulatedCalendarState state = current();
    if (!state.serviceAvailable) return {};
    // Occurrences that end by then are left out, and do not count towards an event's bound.
    const double counted = std::max(start.secondsSinceReferenceDate, from.secondsSinceReferenceDate);
    EarliestOccurrences found;
    for (const SimulatedCalendarEvent& simulated : state.events) {
        const CalendarStoreEvent& event = simulated.event;
        // An event without a calendar is left out here, which listsGiving depends on.
        if (!event.calendarID ||
            std::find(calendarIDs.begin(), calendarIDs.end(), *event.calendarID) == calendarIDs.end()) {
            continue;
        }
        const double every = simulated.repeatIntervalSeconds.value_or(0);
        const int occurrences = simulated.repeatIntervalSeconds ? std::max(simulated.repeatCount, 0) : 1;
        // The first occurrence that ends after the moment counted from.
        int first = 0;
        if (every > 0 && event.endDate.secondsSinceReferenceDate <= counted) {
            // Jumps over past repeats without walking them. With a first end at 100, an interval
            // of 50 and counted at 200, floor(100 / 50) + 1 = 3: repeat 2 ends exactly at 200 and
            // is out, repeat 3 ends at 250. The bound is applied before the cast, so a huge
            // quotient never reaches int; if all repeats are past, first equals occurrences and
            // the loop does not run.
            first = static_cast<int>(std::min<double>(
                std::floor((counted - event.endDate.secondsSinceReferenceDate) / every) + 1, occurrences));
        }
        const int last = static_cast<int>(
            std::min<double>(occurrences, first + static_cast<double>(EarliestOccurrences::maximumPerEvent)));
        // The occurrences start later and later: none after the window, or after what the window keeps.
        for (int index = first; index < last; ++index) {
            // Multiplied from the index instead of added up, so rounding errors do not grow with
            // the repeats.
            const double shift = index * every;
            const Date occurrenceStart{event.startDate.secondsSinceReferenceDate + shift};
            // The end of the window is exclusive: an occurrence that starts exactly then is left
            // out.
            if (occurrenceStart.secondsSinceReferenceDate >= end.secondsSinceReferenceDate ||
                !found.admits(occurrenceStart))
                break;
            // Needed for an event that does not repeat, since first stays 0 for it even when it is
            // already over.
            if (event.endDate.secondsSinceReferenceDate + shift <= counted) continue;
            CalendarStoreEvent occurrence = event;
            occurrence.startDate = occurrenceStart;
            occurrence.endDate.secondsSinceReferenceDate += shift;
            found.add(std::move(occurrence));
        }
    }
    return listsGiving(std::move(found).take());
}

void SimulatedCalendarStoreClient::save(const ValidatedCalendarDraft& draft, const std::string& calendarID,
                                        std::function<void(SaveResult)> answer) {
    std::optional<CalendarStoreEvent> saved;
    // The count and the event change in one update. When saving fails the state is left untouched
    // and saved stays empty, which becomes the SaveFailure below. The first saved event is named
    // "saved-1".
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
    if (saved) {
        // During a wait current reads heard_, so the event is added there too; in the system alone
        // it would stay unseen until the delivery.
        if (deliveryWaiting_) heard_.events.push_back({.event = *saved});
        result = std::move(*saved);
    }
    // Posted even when the result is already known, so the answer comes in a later turn and not
    // from inside save.
    mainExecutor_->post([answer = std::move(answer), result = std::move(result)] { answer(result); });
}

Subscription SimulatedCalendarStoreClient::observeChanges(std::function<void()> observer) {
    return observers_.add(std::move(observer));
}

}  // namespace nimbrel
