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

bool EdsCalendarRun::waitForUpcoming(const std::vector<std::pair<std::string, Date>>& expected) const {
    return processEventsUntil([&] { return upcoming() == expected; }, edsStoreDeadlineMs);
}

}  // namespace nimbrel::testing_support
