// To-do dues judged on one zone's clock: the date each falls on, whether it has passed, around midnight and
// across clock changes, and in UTC without a calendar.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/tasks/TaskDueJudge.h"
#include "tests/support/CalendarTestDates.h"

namespace nimbrel {
namespace {

using std::chrono::days;
using testing_support::civilDate;
using testing_support::localInstant;
using testing_support::zonedCalendar;

const std::unique_ptr<icu::Calendar> dueBerlin = zonedCalendar("Europe/Berlin");

TEST(TaskDueJudgeTests, CountsDatesOnTheZonesClock) {
    // 23:30 in Berlin on 2030-06-12 is 21:30 UTC: tomorrow starts here in half an hour, in UTC at 02:00.
    const TaskDueJudge berlin(localInstant(*dueBerlin, 2030, 6, 12, 23, 30), dueBerlin.get());
    const TaskDueJudge utc(berlin.now(), nullptr);
    EXPECT_EQ(berlin.today(), civilDate(2030, 6, 12));
    const struct {
        const char* name;
        TaskDue due;
        bool overdue;
        int berlinDays;
        int utcDays;
    } cases[] = {
        {"due date today", civilDate(2030, 6, 12), false, 0, 0},
        {"due date yesterday", civilDate(2030, 6, 11), true, -1, -1},
        {"due date tomorrow", civilDate(2030, 6, 13), false, 1, 1},
        {"a minute ago", localInstant(*dueBerlin, 2030, 6, 12, 23, 29), true, 0, 0},
        {"in a minute", localInstant(*dueBerlin, 2030, 6, 12, 23, 31), false, 0, 0},
        {"after Berlin's midnight, before UTC's", localInstant(*dueBerlin, 2030, 6, 13, 0, 10), false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(berlin.isOverdue(c.due), c.overdue);
        EXPECT_EQ(utc.isOverdue(c.due), c.overdue);
        EXPECT_EQ(berlin.daysFromToday(c.due), days(c.berlinDays));
        EXPECT_EQ(utc.daysFromToday(c.due), days(c.utcDays));
        EXPECT_EQ(berlin.isDueByToday(c.due), c.berlinDays <= 0);
    }
}

TEST(TaskDueJudgeTests, FindsTheStartOfTomorrowAndTheInstantOfATimeAcrossClockChanges) {
    const struct {
        const char* zone;
        // Noon of the day before a clock change.
        int year, month, day;
    } cases[] = {
        {"Europe/Berlin", 2030, 3, 30},    // 02:00 becomes 03:00 the next night
        {"Europe/Berlin", 2030, 10, 26},   // 03:00 becomes 02:00 the next night
        {"America/Santiago", 2030, 9, 7},  // midnight becomes 01:00: tomorrow begins at 01:00
        {"Pacific/Kiritimati", 2030, 6, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::unique_ptr<icu::Calendar> calendar = zonedCalendar(c.zone);
        const TaskDueJudge noon(localInstant(*calendar, c.year, c.month, c.day, 12), calendar.get());
        const WallInstant tomorrow = noon.startOfTomorrow();
        EXPECT_EQ(TaskDueJudge(tomorrow, calendar.get()).today(), noon.today() + days(1));
        EXPECT_EQ(TaskDueJudge(tomorrow - Duration::seconds(1), calendar.get()).today(), noon.today());
        // 09:15 tomorrow on the zone's clock.
        const auto quarterPastNine = noon.today() + days(1) + std::chrono::hours(9) + std::chrono::minutes(15);
        EXPECT_EQ(noon.instantOf(quarterPastNine), localInstant(*calendar, c.year, c.month, c.day + 1, 9, 15));
    }
    // A time the clock skips (02:30 the night summer time begins) lands after the gap, at 03:30.
    const TaskDueJudge spring(localInstant(*dueBerlin, 2030, 3, 30, 12), dueBerlin.get());
    const auto skipped = spring.today() + days(1) + std::chrono::minutes(150);
    EXPECT_EQ(spring.instantOf(skipped), localInstant(*dueBerlin, 2030, 3, 31, 3, 30));
}

TEST(TaskDueJudgeTests, OrdersByDateThenTimesBeforeTheWholeDay) {
    const TaskDueJudge judge(localInstant(*dueBerlin, 2030, 6, 12, 10), dueBerlin.get());
    const std::vector<TaskDue> earliestFirst{
        localInstant(*dueBerlin, 2030, 6, 11, 22),  // yesterday evening
        civilDate(2030, 6, 11),                     // through yesterday
        localInstant(*dueBerlin, 2030, 6, 12, 0),   // this midnight
        localInstant(*dueBerlin, 2030, 6, 12, 9),
        civilDate(2030, 6, 12),
        localInstant(*dueBerlin, 2030, 6, 13, 0, 10),
    };
    for (std::size_t first = 0; first < earliestFirst.size(); ++first) {
        for (std::size_t second = 0; second < earliestFirst.size(); ++second) {
            EXPECT_EQ(judge.isEarlier(earliestFirst[first], earliestFirst[second]), first < second)
                << first << " before " << second;
        }
    }
}

}  // namespace
}  // namespace nimbrel
