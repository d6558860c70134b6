#pragma once

#include <utility>

#include "app/calendar/CurrentCalendar.h"
#include "core/tasks/TaskDueJudge.h"
#include "core/time/WallClock.h"

namespace nimbrel {

// Where the to-dos' dues are judged from: the wall clock's time, with days counted in the zone of the
// calendar the provider gives (the user's current one, as everywhere the program names a day). A value:
// the wall clock outlives every copy.
class TaskDueClock {
public:
    TaskDueClock(const WallClock& wallClock, CalendarProvider calendar)
        : wallClock_(&wallClock), calendar_(std::move(calendar)) {}

    // The dues as they stand now.
    TaskDueJudge judge() const { return TaskDueJudge(wallClock_->now(), calendar_().get()); }

private:
    const WallClock* wallClock_;
    CalendarProvider calendar_;
};

}  // namespace nimbrel
