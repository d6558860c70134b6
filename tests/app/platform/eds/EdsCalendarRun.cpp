/*
 * Runs a calendar source over a given store client with simulated clocks, and keeps a history of
 * what its hub showed. Observers on the hub's state and its events append to `shown`. The checks
 * then scan that history from an index the caller took earlier as `shown.size()`, so a brief wrong
 * state between two waits is still caught.
 */
#include "tests/app/platform/eds/EdsCalendarRun.h"

#include <string>

#include "platform/simulated/SimulatedSystemClockClient.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/QtApplication.h"

namespace nimbrel::testing_support {

EdsCalendarRun::EdsCalendarRun(std::shared_ptr<CalendarStoreClient> store, std::string title, CalendarProvider calendar)
    : calendarTitle(std::move(title)),
      source(CalendarSource::create(
          time, wallClock, *executor,
          {.store = std::move(store),
           .wake = std::make_shared<FakeSleepWakeClient>(),
           .clock = std::make_shared<SimulatedSystemClockClient>(system, executor),
           .sounds = std::make_shared<SystemSoundService>(cues)},
          calendar ? std::move(calendar) : [] { return zonedCalendar("UTC"); })) {
    const auto note = [this](const auto&) {
        // Both values are read from the hub afresh, whichever of them changed, so an entry pairs
        // the state and the count of one moment.
        shown.push_back(
            {source->hub().sourceState().value(), upcoming().size(), source->hub().readFailure().value().value_or("")});
    };
    watching_.push_back(source->hub().sourceState().addObserver(note));
    watching_.push_back(source->hub().upcoming().addObserver(note));
    // Started after the observers are added, so that changes made while starting are recorded too.
    source->start();
}

EdsCalendarRun::~EdsCalendarRun() {
    // Members are destroyed after this body, so the observers can still append to `shown` while
    // the source stops.
    source->stop();
}

std::vector<std::pair<std::string, Date>> EdsCalendarRun::upcoming() const {
    std::vector<std::pair<std::string, Date>> listed;
    for (const CalendarContent& event : source->hub().upcoming().value()) {
        if (event.calendarName == calendarTitle) listed.emplace_back(event.title, event.startDate);
    }
    return listed;
}

testing::AssertionResult EdsCalendarRun::showedFewerThan(std::size_t events, std::size_t from) const {
    bool fewer = false;
    std::string seen;
    for (std::size_t index = from; index < shown.size(); ++index) {
        // Entries in other states, such as loading or unreadable, don't count: with `events` 4,
        // active with 2 is partial, loading with 0 is not.
        const bool read = shown[index].state == CalendarHub::SourceState::active ||
                          shown[index].state == CalendarHub::SourceState::empty;
        const bool partial = read && shown[index].events < events;
        fewer = fewer || partial;
        seen += " " + std::to_string(static_cast<int>(shown[index].state)) + ":" + std::to_string(shown[index].events) +
                (partial ? "(fewer)" : "");
    }
    return (fewer ? testing::AssertionSuccess() : testing::AssertionFailure())
           << "state:events shown since change " << from << ":" << seen;
}

testing::AssertionResult EdsCalendarRun::showedUnreadable(std::size_t from) const {
    for (std::size_t index = from; index < shown.size(); ++index) {
        if (shown[index].state == CalendarHub::SourceState::unreadable) {
            return testing::AssertionSuccess() << "at change " << index << ": " << shown[index].failure;
        }
    }
    return testing::AssertionFailure() << "readable at every change since " << from;
}

bool EdsCalendarRun::waitForUpcoming(const std::vector<std::pair<std::string, Date>>& expected) const {
    // Order and starts must match exactly. The state is not looked at, so an empty `expected` can
    // match before the day is read.
    return processEventsUntil([&] { return upcoming() == expected; }, edsStoreDeadlineMs);
}

}  // namespace nimbrel::testing_support
