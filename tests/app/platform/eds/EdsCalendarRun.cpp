#include "tests/app/platform/eds/EdsCalendarRun.h"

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
        shown.push_back({source->hub().sourceState().value(), upcoming().size()});
    };
    watching_.push_back(source->hub().sourceState().addObserver(note));
    watching_.push_back(source->hub().upcoming().addObserver(note));
    source->start();
}

EdsCalendarRun::~EdsCalendarRun() {
    source->stop();
}

std::vector<std::pair<std::string, Date>> EdsCalendarRun::upcoming() const {
    std::vector<std::pair<std::string, Date>> listed;
    for (const CalendarContent& event : source->hub().upcoming().value()) {
        if (event.calendarName == calendarTitle) listed.emplace_back(event.title, event.startDate);
    }
    return listed;
}

bool EdsCalendarRun::showedFewerThan(std::size_t events, std::size_t from) const {
    for (std::size_t index = from; index < shown.size(); ++index) {
        const bool read = shown[index].state == CalendarHub::SourceState::active ||
                          shown[index].state == CalendarHub::SourceState::empty;
        if (read && shown[index].events < events) return true;
    }
    return false;
}

bool EdsCalendarRun::waitForUpcoming(const std::vector<std::pair<std::string, Date>>& expected) const {
    return processEventsUntil([&] { return upcoming() == expected; }, edsStoreDeadlineMs);
}

}  // namespace nimbrel::testing_support
