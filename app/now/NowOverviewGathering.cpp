#include "app/now/NowOverviewGathering.h"

#include "app/calendar/CalendarDate.h"
#include "app/todos/ThingsHub.h"
#include "core/time/WallClock.h"

namespace nimbrel::NowOverviewGathering {

NowOverviewInputs gather(const CalendarHub* calendarHub, const ThingsHub* thingsHub, const WallClock& wallClock) {
    NowOverviewInputs inputs{.now = CalendarDate::fromWallInstant(wallClock.now())};
    if (calendarHub) {
        inputs.calendarState = calendarHub->sourceState().value();
        inputs.next = calendarHub->next().value();
        inputs.upcoming = calendarHub->upcoming().value();
    }
    if (thingsHub) {
        inputs.tasksEnabled = thingsHub->isEnabled().value();
        inputs.taskCount = thingsHub->tasks().value().size();
    }
    return inputs;
}

}  // namespace nimbrel::NowOverviewGathering
