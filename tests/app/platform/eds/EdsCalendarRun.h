#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/calendar/CalendarSource.h"
#include "app/calendar/CurrentCalendar.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/eds/EdsTime.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel::testing_support {

// The store's services start on demand and open their backends on a loaded machine: wait generously.
constexpr int edsStoreDeadlineMs = 120'000;

// 2030-06-12 00:00 UTC, the first of the two days the tests read.
inline const WallInstant edsDayStart = WallInstant::fromEpoch(Duration::seconds(1'907'452'800));

// That time of the first day.
inline Date edsAt(int hour, int minute = 0) {
    return dateOfWallInstant(edsDayStart + Duration::seconds(hour * 3600 + minute * 60));
}

// The moment in iCalendar's UTC form ("20300612T090000Z").
inline std::string edsUtcStamp(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// An event in iCalendar text.
inline std::string vevent(const std::string& uid, const std::string& summary, const std::string& start,
                          const std::string& end, const std::string& extra = "") {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20300101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART:" + start + "\r\nDTEND:" + end + "\r\n" + extra + "END:VEVENT\r\n";
}

// A calendar source over a client of the store, at 06:00 UTC of the first day, that looks at the events of
// one calendar (the store holds those of the other tests too) and counts days in UTC, or in the calendar
// given.
class EdsCalendarRun {
public:
    EdsCalendarRun(std::shared_ptr<CalendarStoreClient> store, std::string title, CalendarProvider calendar = {});
    ~EdsCalendarRun();

    // The titles and starts of the calendar's rest of today, as the hub has them.
    std::vector<std::pair<std::string, Date>> upcoming() const;
    bool waitForUpcoming(const std::vector<std::pair<std::string, Date>>& expected) const;
    // Whether the hub said, at some change since the `from`th, that the day was read (active or empty) while
    // it listed fewer than `events` of the calendar's events: a clear or partial day. Either way it names
    // what the hub showed since.
    testing::AssertionResult showedFewerThan(std::size_t events, std::size_t from = 0) const;

    // Whether the hub said the calendars could not be read at any change since `from`, naming why.
    testing::AssertionResult showedUnreadable(std::size_t from = 0) const;

    // What the hub showed at each change of its state or events: the state, how many of the calendar's
    // events it listed, and why they could not be read.
    struct Shown {
        CalendarHub::SourceState state;
        std::size_t events;
        std::string failure;
    };
    std::vector<Shown> shown;

    std::string calendarTitle;
    SimulatedSystem system;
    std::shared_ptr<QtMainExecutor> executor = std::make_shared<QtMainExecutor>();
    ManualTimeSource time;
    ManualWallClock wallClock{edsDayStart + Duration::seconds(6 * 3600)};
    RecordingSoundCueClient cues;
    std::shared_ptr<CalendarSource> source;

private:
    std::vector<Subscription> watching_;
};

}  // namespace nimbrel::testing_support
