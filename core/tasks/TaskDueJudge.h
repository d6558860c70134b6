#pragma once

#include <chrono>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "core/events/TaskItem.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// To-dos' dues as they stand at one moment: today's date, the date each due falls on, whether it has passed,
// and which falls due first. Dates are counted on the clock of one time zone, the one the program names
// days in. A due date is due through the whole of its day; a due time at its instant.
class TaskDueJudge {
public:
    // Dates are counted in `calendar`'s time zone, in UTC without a calendar; the judge keeps its own copy.
    TaskDueJudge(WallInstant now, const icu::Calendar* calendar);

    WallInstant now() const { return now_; }
    std::chrono::local_days today() const { return today_; }

    // The date the due falls on.
    std::chrono::local_days dateOf(const TaskDue& due) const;
    // The instant a time on the zone's clock names; a time that a clock change skips is read with the
    // offset before the change, so it lands after the gap.
    WallInstant instantOf(std::chrono::local_seconds time) const;
    // The first moment of tomorrow.
    WallInstant startOfTomorrow() const;

    // Passed: a due date before today, a due time before now.
    bool isOverdue(const TaskDue& due) const;
    // Due today or earlier.
    bool isDueByToday(const TaskDue& due) const { return dateOf(due) <= today_; }
    // Whole days from today to the due's date, negative for an earlier one.
    std::chrono::days daysFromToday(const TaskDue& due) const { return dateOf(due) - today_; }
    // `due` falls due before `other`: on an earlier date, or on the same date at a time (the earlier of two
    // times) while the other is due through the whole day.
    bool isEarlier(const TaskDue& due, const TaskDue& other) const;

private:
    std::chrono::local_days dateOf(WallInstant instant) const;
    // The zone's offset from UTC at the instant, or at the time on its clock when `isLocal`.
    std::chrono::seconds offset(std::chrono::seconds sinceEpoch, bool isLocal) const;

    WallInstant now_;
    std::shared_ptr<const icu::TimeZone> zone_;
    std::chrono::local_days today_;
};

}  // namespace nimbrel
