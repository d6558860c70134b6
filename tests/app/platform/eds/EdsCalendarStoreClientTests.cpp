// The calendar store client against a real store on a private session bus started by the test: the
// calendars it lists, the events it reads and follows as they are added, changed and removed (repeating
// ones expanded, single occurrences changed or removed), the events it writes, and the store's services
// stopping and starting again under a running calendar source.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/calendar/EarliestOccurrences.h"
#include "core/text/OutsideText.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsTime.h"
#include "platform/executors/QtMainExecutor.h"
#include "tests/app/platform/eds/BusCallHold.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsStoreExpansion.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/app/platform/eds/ServiceStartWatch.h"
#include "tests/app/platform/eds/WebCalendarServer.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/JoinedEventLists.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/StartEnvironment.h"

namespace nimbrel {
namespace {

using testing_support::edsAt;
using testing_support::EdsCalendarRun;
using testing_support::edsDayStart;
using testing_support::EdsTestStore;
using testing_support::processEventsUntil;
using testing_support::vevent;

using testing_support::edsStoreDeadlineMs;
using testing_support::localDate;
using testing_support::occurrenceCount;
using testing_support::zonedCalendar;
const WallInstant dayStart = edsDayStart;
const Date windowStart = dateOfWallInstant(dayStart);
const Date windowEnd = dateOfWallInstant(dayStart + Duration::seconds(2 * 86'400));

// An all-day event of one day ("20300613"), in iCalendar text.
std::string allDayEvent(const std::string& uid, const std::string& summary, const std::string& day,
                        const std::string& nextDay) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20300101T000000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART;VALUE=DATE:" + day + "\r\nDTEND;VALUE=DATE:" + nextDay + "\r\nEND:VEVENT\r\n";
}

std::string sharedConnectionName();

// An event of an hour from `start` (seconds since 1970), in iCalendar text.
std::string hourLongEvent(const std::string& uid, const std::string& title, std::time_t start) {
    return vevent(uid, title, testing_support::edsUtcStamp(start), testing_support::edsUtcStamp(start + 3600));
}

// The events of a calendar over the window's bound, as the store holds them: series of a thousand a minute
// apart, each by identifier with its first start, and events of an hour, each by identifier with its title
// and start (seconds since 1970).
struct FullCalendarEvents {
    std::map<std::string, std::time_t> seriesFrom;
    std::map<std::string, std::pair<std::string, std::time_t>> events;

    // Eleven series from `from`, the nth n seconds later, so that no two occurrences start together.
    explicit FullCalendarEvents(std::time_t from) {
        for (int index = 0; index < 11; ++index)
            seriesFrom["series-" + std::to_string(index)] = from + index;
    }
    // The object of that identifier, in iCalendar text.
    std::string text(const std::string& uid) const {
        if (const auto series = seriesFrom.find(uid); series != seriesFrom.end()) {
            return vevent(uid, "Series", testing_support::edsUtcStamp(series->second),
                          testing_support::edsUtcStamp(series->second + 30), "RRULE:FREQ=MINUTELY;COUNT=1000\r\n");
        }
        const auto& [title, start] = events.at(uid);
        return hourLongEvent(uid, title, start);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const auto& [uid, from] : seriesFrom)
            all.push_back(text(uid));
        for (const auto& [uid, event] : events)
            all.push_back(text(uid));
        return all;
    }
    // The starts of the occurrences that start first, as many as the window's bound.
    std::vector<std::time_t> firstStarts() const {
        std::vector<std::time_t> starts;
        for (const auto& [uid, first] : seriesFrom) {
            for (int minute = 0; minute < 1000; ++minute)
                starts.push_back(first + minute * 60);
        }
        for (const auto& [uid, event] : events)
            starts.push_back(event.second);
        std::sort(starts.begin(), starts.end());
        starts.resize(std::min(starts.size(), EarliestOccurrences::maximumPerWindow));
        return starts;
    }
};

// The range of each occur-in-time-range query the hold keeps, as seconds since 1970.
std::vector<std::pair<std::time_t, std::time_t>> rangesAsked(const testing_support::BusCallHold& hold) {
    constexpr std::string_view time = "(make-time \"";
    std::vector<std::pair<std::time_t, std::time_t>> ranges;
    for (const std::string& query : hold.firstArguments()) {
        std::vector<std::time_t> ends;
        for (std::size_t at = query.find(time); at != std::string::npos; at = query.find(time, at + 1))
            ends.push_back(testing_support::edsUtcTime(query.substr(at + time.size(), 16).c_str()));
        if (ends.size() == 2) ranges.emplace_back(ends[0], ends[1]);
    }
    return ranges;
}

// The program's log names calendars and reasons in this process, from its start.
const testing_support::StartEnvironment privateValuesLogged{{"NIMBREL_LOG_PRIVATE", "1"}};

// The pause the log gave after each end or failure of the calendar ("2 s"), in order.
std::vector<std::string> pausesLogged(const testing_support::LogCapture& log, const std::string& calendarID) {
    std::vector<std::string> pauses;
    for (const testing_support::LogLine& line : log.lines()) {
        if (!line.message.starts_with("calendar store: calendar " + calendarID + " ")) continue;
        pauses.push_back(line.message.substr(line.message.rfind(" in ") + 4));
    }
    return pauses;
}

std::shared_ptr<EdsCalendarStoreClient> newStoreClient() {
    auto client = std::make_shared<EdsCalendarStoreClient>(std::make_shared<EdsCalendarStoreConnection>(
        std::make_shared<QtMainExecutor>(), DesktopBus::settledOn(QDBusConnection::sessionBus())));
    client->open();
    return client;
}

class EdsCalendarStoreClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::qtApplication();
        store = &EdsTestStore::shared();
    }

    void SetUp() override {
        store->offerServices();
        store->startServices();
        // The hub's state speaks of every calendar read: of this test's alone.
        store->retireCalendarsAdded();
        client = newStoreClient();
        changes = client->observeChanges([this] { ++changeCount; });
        // The store has answered: access is then decided.
        ASSERT_TRUE(processEventsUntil([&] { return client->connection()->calendars().availability.answered; },
                                       edsStoreDeadlineMs));
        ASSERT_EQ(client->access(), CalendarStoreClient::Access::authorized);
        ASSERT_EQ(client->unavailableDetail(), std::nullopt);
    }

    std::optional<CalendarStoreCalendar> calendar(const std::string& id) const {
        for (const CalendarStoreCalendar& listed : client->calendars()) {
            if (listed.id == id) return listed;
        }
        return std::nullopt;
    }
    std::vector<CalendarStoreEvent> eventsIn(const std::string& calendarID) {
        std::vector<CalendarStoreEvent> found =
            testing_support::joined(client->followEvents(windowStart, windowEnd, windowStart, {calendarID}));
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.startDate.secondsSinceReferenceDate < b.startDate.secondsSinceReferenceDate;
        });
        return found;
    }
    // The starts of the calendar's events in the window, in order.
    std::vector<std::time_t> startsIn(const std::string& calendarID) {
        std::vector<std::time_t> starts;
        for (const CalendarStoreEvent& event : eventsIn(calendarID))
            starts.push_back(timeOfWallInstant(
                *WallInstant::fromSecondsSinceReferenceDate(event.startDate.secondsSinceReferenceDate)));
        return starts;
    }
    // Waits until the events of the calendar in the window satisfy `condition`.
    bool waitForEvents(const std::string& calendarID,
                       const std::function<bool(const std::vector<CalendarStoreEvent>&)>& condition) {
        return processEventsUntil([&] { return condition(eventsIn(calendarID)); }, edsStoreDeadlineMs);
    }

    // What the test of that name checks, in the messages of this process's language.
    void endsTheConnectionWhenTheReadOfWhatWasLeftOutMeetsTheServicesEnd();

    static inline EdsTestStore* store = nullptr;
    std::shared_ptr<EdsCalendarStoreClient> client;
    int changeCount = 0;
    Subscription changes;
};

TEST_F(EdsCalendarStoreClientTest, ReadsTheCalendarsAndFollowsTheirEvents) {
    const std::string work = store->addCalendar("Work <b>", "#3366cc");
    // A calendar is listed from the registry on, and writable once it is connected.
    const EdsCalendarSnapshot& held = client->connection()->calendars();
    ASSERT_TRUE(processEventsUntil(
        [&] { return calendar(work) && calendar(EdsTestStore::readOnlyCalendarID) && !held.reading; },
        edsStoreDeadlineMs));
    const CalendarStoreCalendar listed = *calendar(work);
    EXPECT_EQ(listed.title, "Work <b>");
    EXPECT_EQ(listed.color, RGBAColor::fromHexString("#3366cc"));
    EXPECT_TRUE(listed.sourceTitle.has_value());
    EXPECT_TRUE(listed.allowsContentModifications);
    EXPECT_FALSE(calendar(EdsTestStore::readOnlyCalendarID)->allowsContentModifications);

    store->addEvent(work, vevent("review", "Review", "20300612T090000Z", "20300612T100000Z",
                                 "LOCATION:Room 4\r\nURL:https://meet.example/review\r\n"));
    // Three days at eight, the first a day before the window.
    store->addEvent(
        work, vevent("standup", "Stand-up", "20300611T080000Z", "20300611T081500Z", "RRULE:FREQ=DAILY;COUNT=3\r\n"));
    store->addEvent(work,
                    "BEGIN:VEVENT\r\nUID:holiday\r\nDTSTAMP:20300101T000000Z\r\nSUMMARY:Holiday\r\n"
                    "DTSTART;VALUE=DATE:20300613\r\nDTEND;VALUE=DATE:20300614\r\nEND:VEVENT\r\n");
    store->addEvent(work, vevent("later", "Later", "20300620T090000Z", "20300620T100000Z"));
    ASSERT_TRUE(waitForEvents(work, [](const auto& events) { return events.size() == 4; }));
    const std::vector<CalendarStoreEvent> events = eventsIn(work);
    EXPECT_EQ(events[0].title, "Stand-up");
    EXPECT_EQ(events[0].startDate, dateOfWallInstant(dayStart + Duration::seconds(8 * 3600)));
    EXPECT_EQ(events[0].endDate, dateOfWallInstant(dayStart + Duration::seconds(8 * 3600 + 900)));
    EXPECT_EQ(events[1].eventIdentifier, "review");
    EXPECT_EQ(events[1].location, "Room 4");
    EXPECT_EQ(events[1].url, "https://meet.example/review");
    EXPECT_EQ(events[1].calendarID, work);
    EXPECT_FALSE(events[1].isAllDay);
    const auto holiday = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.isAllDay; });
    ASSERT_NE(holiday, events.end());
    EXPECT_EQ(holiday->title, "Holiday");
    EXPECT_EQ(holiday->endDate.secondsSinceReferenceDate - holiday->startDate.secondsSinceReferenceDate, 86'400);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.title == "Stand-up"; }), 2);

    // Changes and removals reach the client through its view, and its observers hear of them.
    const int before = changeCount;
    store->changeEvent(work, vevent("review", "Review (moved)", "20300613T150000Z", "20300613T160000Z"));
    ASSERT_TRUE(waitForEvents(work, [](const auto& now) {
        return std::any_of(now.begin(), now.end(), [](const auto& e) { return e.title == "Review (moved)"; });
    }));
    EXPECT_GT(changeCount, before);
    store->removeEvent(work, "standup");
    ASSERT_TRUE(waitForEvents(work, [](const auto& now) { return now.size() == 2; }));
    for (const CalendarStoreEvent& event : eventsIn(work)) {
        EXPECT_NE(event.title, "Stand-up");
    }
}

TEST_F(EdsCalendarStoreClientTest, WritesEventsIntoWritableCalendarsOnly) {
    const std::string personal = store->addCalendar("Personal", "#aa0000");
    // A calendar is listed from the registry on, and offered for writing once it is connected.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return calendar(personal) && calendar(personal)->allowsContentModifications &&
                   calendar(EdsTestStore::readOnlyCalendarID);
        },
        edsStoreDeadlineMs));
    ASSERT_TRUE(eventsIn(personal).empty());
    const ValidatedCalendarDraft draft{.title = "Dentist",
                                       .startDate = dateOfWallInstant(dayStart + Duration::seconds(14 * 3600)),
                                       .endDate = dateOfWallInstant(dayStart + Duration::seconds(15 * 3600)),
                                       .location = "Main Street 1",
                                       .url = "https://example.org/visit"};

    std::optional<CalendarStoreClient::SaveResult> saved;
    client->save(draft, personal, [&](CalendarStoreClient::SaveResult result) { saved = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return saved.has_value(); }, edsStoreDeadlineMs));
    const auto* record = std::get_if<CalendarStoreEvent>(&*saved);
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->eventIdentifier.has_value());
    ASSERT_TRUE(waitForEvents(personal, [](const auto& events) { return events.size() == 1; }));
    const CalendarStoreEvent read = eventsIn(personal)[0];
    EXPECT_EQ(read.eventIdentifier, record->eventIdentifier);
    EXPECT_EQ(read.title, "Dentist");
    EXPECT_EQ(read.startDate, draft.startDate);
    EXPECT_EQ(read.endDate, draft.endDate);
    EXPECT_EQ(read.location, draft.location);
    EXPECT_EQ(read.url, draft.url);

    std::optional<CalendarStoreClient::SaveResult> refused;
    client->save(draft, EdsTestStore::readOnlyCalendarID,
                 [&](CalendarStoreClient::SaveResult result) { refused = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return refused.has_value(); }, edsStoreDeadlineMs));
    EXPECT_TRUE(std::holds_alternative<CalendarStoreClient::SaveFailure>(*refused));
}

TEST_F(EdsCalendarStoreClientTest, FollowsSingleOccurrencesOfARepeatingEvent) {
    const std::string rota = store->addCalendar("Rota", "#22aa22");
    const EdsCalendarRun run(client, "Rota");
    // Four half hours, on the hour from eight.
    store->addEvent(rota,
                    vevent("rota", "Rota", "20300612T080000Z", "20300612T083000Z", "RRULE:FREQ=HOURLY;COUNT=4\r\n"));
    ASSERT_TRUE(run.waitForUpcoming({{"Rota", edsAt(8)}, {"Rota", edsAt(9)}, {"Rota", edsAt(10)}, {"Rota", edsAt(11)}}))
        << run.upcoming().size();

    // The nine o'clock one moves to half past and is renamed; the others stay as they were.
    store->changeEvent(rota, vevent("rota", "Rota (moved)", "20300612T093000Z", "20300612T100000Z",
                                    "RECURRENCE-ID:20300612T090000Z\r\n"));
    ASSERT_TRUE(run.waitForUpcoming(
        {{"Rota", edsAt(8)}, {"Rota (moved)", edsAt(9, 30)}, {"Rota", edsAt(10)}, {"Rota", edsAt(11)}}))
        << run.upcoming().size();

    // The ten o'clock one is taken out of the series.
    store->removeEvent(rota, "rota", "20300612T100000Z");
    EXPECT_TRUE(run.waitForUpcoming({{"Rota", edsAt(8)}, {"Rota (moved)", edsAt(9, 30)}, {"Rota", edsAt(11)}}))
        << run.upcoming().size();
}

// Another program's event is outside input: its texts are cut as the program cuts such text, and of an
// event that repeats every minute only its first occurrences in the window are read.
TEST_F(EdsCalendarStoreClientTest, BoundsTheTextsAndOccurrencesOfAnEvent) {
    const std::string busy = store->addCalendar("Busy", "#aa6622");
    const std::string longTitle(3000, 't');
    store->addEvent(busy, vevent("ticker", longTitle, "20300612T000000Z", "20300612T000030Z",
                                 "LOCATION:" + std::string(2000, 'l') + "\r\nRRULE:FREQ=MINUTELY;COUNT=3000\r\n"));
    ASSERT_TRUE(waitForEvents(busy, [](const auto& events) { return !events.empty(); }));
    const std::vector<CalendarStoreEvent> events = eventsIn(busy);
    EXPECT_EQ(events.size(), EarliestOccurrences::maximumPerEvent);
    EXPECT_EQ(events.front().startDate, windowStart);
    EXPECT_EQ(events.front().title, longTitle.substr(0, OutsideText::maximumLength));
    EXPECT_EQ(events.front().location->size(), OutsideText::maximumLength);
}

// A calendar of more occurrences than the window's bound, eleven series of a thousand a minute apart, each
// from 100 minutes after the last: the first of them are read, whatever order the store hands its objects
// on in, and when the earliest series is removed those that were left out are read from the store again.
TEST_F(EdsCalendarStoreClientTest, ReadsTheFirstOccurrencesOfAFullCalendarAndThoseLeftOutOnceThereIsRoom) {
    const std::string full = store->addCalendar("Full", "#2266aa");
    std::vector<std::string> events;
    std::vector<std::time_t> starts;
    for (int index = 0; index < 11; ++index) {
        const std::time_t start = timeOfWallInstant(edsDayStart) + index * 6000;
        events.push_back(vevent("series-" + std::to_string(index), "Series", testing_support::edsUtcStamp(start),
                                testing_support::edsUtcStamp(start + 30), "RRULE:FREQ=MINUTELY;COUNT=1000\r\n"));
        // The removed series' last: the others' are all read once it has gone.
        if (index > 0) {
            for (int minute = 0; minute < 1000; ++minute)
                starts.push_back(start + minute * 60);
        }
    }
    store->addEvents(full, events);
    client = newStoreClient();
    const auto startsRead = [&] { return startsIn(full); };
    std::vector<std::time_t> first = starts;
    for (int minute = 0; minute < 1000; ++minute)
        first.push_back(timeOfWallInstant(edsDayStart) + minute * 60);
    std::sort(first.begin(), first.end());
    first.resize(EarliestOccurrences::maximumPerWindow);
    EXPECT_TRUE(processEventsUntil([&] { return startsRead() == first; }, edsStoreDeadlineMs))
        << startsRead().size() << " read";

    store->removeEvent(full, "series-0");
    std::sort(starts.begin(), starts.end());
    EXPECT_TRUE(processEventsUntil([&] { return startsRead() == starts; }, edsStoreDeadlineMs))
        << startsRead().size() << " read";
}

// Two calendars under the window's bound each and over it together, six series of 900 a minute apart each
// (the second's from five hours later): the first 10,000 are handed on, and once the moment read from has
// passed the latest of them, those left out that end later are read.
TEST_F(EdsCalendarStoreClientTest, ReadsWhatCalendarsTogetherOverTheBoundLeftOutOnceTheKeptOnesHavePassed) {
    std::vector<std::string> ids;
    std::vector<std::time_t> starts;
    for (int index = 0; index < 2; ++index) {
        ids.push_back(store->addCalendar("Crowd " + std::to_string(index), "#22aa66"));
        std::vector<std::string> events;
        for (int series = 0; series < 6; ++series) {
            const std::time_t start = timeOfWallInstant(edsDayStart) + index * 300 * 60 + index * 6 + series;
            events.push_back(vevent("crowd-" + std::to_string(series), "Crowd", testing_support::edsUtcStamp(start),
                                    testing_support::edsUtcStamp(start + 30), "RRULE:FREQ=MINUTELY;COUNT=900\r\n"));
            for (int minute = 0; minute < 900; ++minute)
                starts.push_back(start + minute * 60);
        }
        store->addEvents(ids.back(), events);
    }
    std::sort(starts.begin(), starts.end());
    client = newStoreClient();
    const auto startsRead = [&](std::time_t from) {
        const Date counted = dateOfWallInstant(WallInstant::fromEpoch(Duration::seconds(from)));
        std::vector<std::time_t> read;
        for (const CalendarStoreEvent& event :
             testing_support::joined(client->followEvents(windowStart, windowEnd, counted, ids)))
            read.push_back(timeOfWallInstant(
                *WallInstant::fromSecondsSinceReferenceDate(event.startDate.secondsSinceReferenceDate)));
        std::sort(read.begin(), read.end());
        return read;
    };
    const std::vector<std::time_t> first(starts.begin(), starts.begin() + EarliestOccurrences::maximumPerWindow);
    const std::time_t from = timeOfWallInstant(edsDayStart);
    ASSERT_TRUE(processEventsUntil([&] { return startsRead(from) == first; }, 4 * edsStoreDeadlineMs))
        << startsRead(from).size() << " read";

    // A minute after the latest kept starts, every occurrence that ends later is held.
    const std::time_t later = first.back() + 60;
    std::vector<std::time_t> left;
    std::copy_if(starts.begin(), starts.end(), std::back_inserter(left),
                 [&](std::time_t start) { return start + 30 > later; });
    EXPECT_TRUE(processEventsUntil([&] { return startsRead(later) == left; }, 4 * edsStoreDeadlineMs))
        << startsRead(later).size() << " read of " << left.size();
}

// A calendar over the window's bound: eleven series of a thousand a minute apart from tomorrow's start, two
// events today and one late tomorrow, after the latest start held. A change that leaves fewer than the bound
// held (an event moved from today to late tomorrow, or removed) reaches the day as soon as one under the
// bound would, as one that moves the late event into today does: the calendar is never read again whole,
// which would keep the day it read last until it is. Then what it left out is read from the store again.
TEST_F(EdsCalendarStoreClientTest, ShowsAChangeOverTheBoundAtOnceAndReadsAgainOnlyWhatItLeftOut) {
    const std::time_t today = timeOfWallInstant(edsDayStart);
    const std::time_t tomorrow = today + 86'400;
    const auto at = [](std::time_t start) { return testing_support::edsUtcStamp(start); };
    struct Case {
        const char* name;
        std::function<void(const std::string& calendarID)> change;
        // The starts of the events beside the series after it, and today's events then.
        std::vector<std::time_t> events;
        std::vector<std::pair<std::string, Date>> today;
    };
    const std::vector<Case> cases{
        {"moved out of the day",
         [&](const std::string& id) {
             store->changeEvent(id, hourLongEvent("harbour", "Harbour walk", tomorrow + 75'600));
         },
         {today + 14 * 3600, tomorrow + 72'000, tomorrow + 75'600},
         {{"Ferry", edsAt(14)}}},
        {"removed",
         [&](const std::string& id) { store->removeEvent(id, "harbour"); },
         {today + 14 * 3600, tomorrow + 72'000},
         {{"Ferry", edsAt(14)}}},
        {"moved into the day",
         [&](const std::string& id) {
             store->changeEvent(id, hourLongEvent("lighthouse", "Lighthouse", today + 12 * 3600));
         },
         {today + 9 * 3600, today + 12 * 3600, today + 14 * 3600},
         {{"Harbour walk", edsAt(9)}, {"Lighthouse", edsAt(12)}, {"Ferry", edsAt(14)}}},
    };
    std::vector<std::time_t> seriesStarts;
    std::vector<std::string> series;
    for (int index = 0; index < 11; ++index) {
        const std::time_t start = tomorrow + index;
        series.push_back(vevent("series-" + std::to_string(index), "Series", at(start), at(start + 30),
                                "RRULE:FREQ=MINUTELY;COUNT=1000\r\n"));
        for (int minute = 0; minute < 1000; ++minute)
            seriesStarts.push_back(start + minute * 60);
    }
    // The first starts of the series and of the events.
    const auto firstStarts = [&](const std::vector<std::time_t>& events) {
        std::vector<std::time_t> starts = seriesStarts;
        starts.insert(starts.end(), events.begin(), events.end());
        std::sort(starts.begin(), starts.end());
        starts.resize(EarliestOccurrences::maximumPerWindow);
        return starts;
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string title = std::string("Bound ") + test.name;
        const std::string id = store->addCalendar(title, "#2266aa");
        std::vector<std::string> events = series;
        events.push_back(hourLongEvent("harbour", "Harbour walk", today + 9 * 3600));
        events.push_back(hourLongEvent("ferry", "Ferry", today + 14 * 3600));
        events.push_back(hourLongEvent("lighthouse", "Lighthouse", tomorrow + 72'000));
        store->addEvents(id, events);
        client = newStoreClient();
        const EdsCalendarRun run(client, title);
        ASSERT_TRUE(run.waitForUpcoming({{"Harbour walk", edsAt(9)}, {"Ferry", edsAt(14)}}));
        const std::vector<std::time_t> before = firstStarts({today + 9 * 3600, today + 14 * 3600, tomorrow + 72'000});
        ASSERT_TRUE(processEventsUntil([&] { return startsIn(id) == before; }, edsStoreDeadlineMs))
            << startsIn(id).size() << " read";

        bool readAgain = false;
        const Subscription watching = client->observeChanges(
            [&] { readAgain = readAgain || client->connection()->calendars().unread.contains(id); });
        test.change(id);
        EXPECT_TRUE(run.waitForUpcoming(test.today)) << run.upcoming().size();
        const std::vector<std::time_t> after = firstStarts(test.events);
        EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == after; }, edsStoreDeadlineMs))
            << startsIn(id).size() << " read";
        EXPECT_FALSE(readAgain) << "the calendar was read again whole";
        store->retireCalendar(id);
    }
}

// A calendar over the window's bound, eleven series of a thousand a minute apart from tomorrow's start, an
// event this morning and two late tomorrow, after the latest start held. The morning's event moves late
// tomorrow: the store is asked for what the calendar left out in a span from the latest start held, and the
// store hears of none of its requests until they are let go. Meanwhile all it holds is handed on, and what comes into
// the day is named at once: a late event moved to today, then a whole series moved to start today, over the bound
// again; and a series removed leaves the day as it was. Once the store answers, the calendar holds the first of all,
// without being read again whole.
TEST_F(EdsCalendarStoreClientTest, NamesWhatComesIntoTheDayWhileWhatItLeftOutIsReadAgain) {
    const std::time_t today = timeOfWallInstant(edsDayStart);
    const std::time_t tomorrow = today + 86'400;
    FullCalendarEvents full(tomorrow);
    full.events = {{"harbour", {"Harbour walk", today + 9 * 3600}},
                   {"garden", {"Garden party", tomorrow + 72'000}},
                   {"lighthouse", {"Lighthouse", tomorrow + 75'600}}};
    const std::string id = store->addCalendar("Left out", "#2266aa");
    store->addEvents(id, full.texts());
    const auto startsToday = [&] {
        std::vector<std::time_t> starts = startsIn(id);
        std::erase_if(starts, [&](std::time_t start) { return start >= tomorrow; });
        return starts;
    };
    client = newStoreClient();
    const EdsCalendarRun run(client, "Left out");
    ASSERT_TRUE(run.waitForUpcoming({{"Harbour walk", edsAt(9)}}));
    ASSERT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";
    bool readAgain = false;
    const Subscription watching =
        client->observeChanges([&] { readAgain = readAgain || client->connection()->calendars().unread.contains(id); });

    testing_support::BusCallHold hold("GetObjectList");
    full.events["harbour"].second = tomorrow + 79'200;
    store->changeEvent(id, full.text("harbour"));
    ASSERT_TRUE(processEventsUntil([&] { return hold.held() == 1 && run.upcoming().empty(); }, edsStoreDeadlineMs))
        << hold.held() << " requests held";
    // The store works out each series up to the end of the range it is asked for before it answers, and takes
    // no write to the calendar meanwhile: it is asked for a span that ends before the series' last occurrences.
    const std::time_t lastSeriesStart = full.seriesFrom.at("series-10") + 999 * 60;
    const auto endsBeforeTheLastOccurrences = [&] {
        const std::vector<std::pair<std::time_t, std::time_t>> ranges = rangesAsked(hold);
        return !ranges.empty() && std::all_of(ranges.begin(), ranges.end(),
                                              [&](const auto& range) { return range.second < lastSeriesStart; });
    };
    EXPECT_TRUE(endsBeforeTheLastOccurrences()) << hold.firstArguments().front();
    // Every occurrence it holds is handed on, those at its latest start too, as none that starts then was left
    // out: all that start first but the next, which only the store's answer brings.
    std::vector<std::time_t> held = full.firstStarts();
    held.pop_back();
    EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == held; }, edsStoreDeadlineMs))
        << startsIn(id).size() << " handed on";

    full.events["garden"].second = today + 10 * 3600;
    store->changeEvent(id, full.text("garden"));
    EXPECT_TRUE(run.waitForUpcoming({{"Garden party", edsAt(10)}})) << run.upcoming().size();
    full.seriesFrom["series-3"] = today + 11 * 3600 + 3;
    store->changeEvent(id, full.text("series-3"));
    std::vector<std::time_t> comeIn{full.events["garden"].second};
    for (std::time_t start = full.seriesFrom["series-3"]; start < tomorrow; start += 60)
        comeIn.push_back(start);
    EXPECT_TRUE(processEventsUntil([&] { return startsToday() == comeIn; }, edsStoreDeadlineMs))
        << startsToday().size() << " today";
    full.seriesFrom.erase("series-10");
    store->removeEvent(id, "series-10");
    EXPECT_TRUE(processEventsUntil([&] { return hold.held() == 2; }, edsStoreDeadlineMs));
    EXPECT_EQ(startsToday(), comeIn);
    EXPECT_TRUE(endsBeforeTheLastOccurrences()) << hold.firstArguments().back();

    hold.release();
    EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";
    EXPECT_FALSE(readAgain) << "the calendar was read again whole";
    store->retireCalendar(id);
}

// Read in Bangkok's zone, seven hours ahead of UTC: eleven series of a thousand a minute apart from 01:00 UTC
// today, tomorrow's all-day event and a time without a zone at five past midnight tomorrow, both at 17:00 UTC
// today there, after the latest start held. A series removed makes room: the store is asked for a span of an
// hour from the latest start held, not for the rest of the window, though it places those two events in UTC,
// outside the span; they are read all the same, among the first of all.
TEST_F(EdsCalendarStoreClientTest, ReadsWhatTheStorePlacesOutsideTheSpanOfWhatWasLeftOutThatItIsAskedFor) {
    if (testing_support::ranInItsOwnProcess({{"TZ", "Asia/Bangkok"}})) return;
    const std::time_t today = timeOfWallInstant(edsDayStart);
    FullCalendarEvents full(today + 3600);
    const std::string id = store->addCalendar("Zoneless", "#2266aa");
    std::vector<std::string> events = full.texts();
    events.push_back(allDayEvent("holiday", "Holiday", "20300613", "20300614"));
    events.push_back(vevent("night-ferry", "Night ferry", "20300613T000500", "20300613T010000"));
    store->addEvents(id, events);
    client = newStoreClient();
    ASSERT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";

    testing_support::BusCallHold hold("GetObjectList");
    full.seriesFrom.erase("series-5");
    store->removeEvent(id, "series-5");
    ASSERT_TRUE(processEventsUntil([&] { return hold.held() == 1; }, edsStoreDeadlineMs));
    const std::time_t lastSeriesStart = full.seriesFrom.at("series-10") + 999 * 60;
    const std::vector<std::pair<std::time_t, std::time_t>> ranges = rangesAsked(hold);
    ASSERT_EQ(ranges.size(), 1U) << hold.firstArguments().front();
    EXPECT_LT(ranges.front().second, lastSeriesStart) << hold.firstArguments().front();

    hold.release();
    std::vector<std::time_t> first = full.firstStarts();
    first.insert(first.end(), {today + 17 * 3600, today + 17 * 3600 + 300});
    std::sort(first.begin(), first.end());
    first.resize(EarliestOccurrences::maximumPerWindow);
    EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == first; }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";
    store->retireCalendar(id);
}

// The same calendar: its event of the day moves out of it, and the store refuses the request for what was
// left out. That is logged, and the calendar is read again whole.
TEST_F(EdsCalendarStoreClientTest, LogsARefusedReadOfWhatItLeftOutAndReadsTheCalendarAgainWhole) {
    const std::time_t today = timeOfWallInstant(edsDayStart);
    FullCalendarEvents full(today + 86'400);
    full.events = {{"harbour", {"Harbour walk", today + 9 * 3600}}};
    const std::string id = store->addCalendar("Refused", "#2266aa");
    store->addEvents(id, full.texts());
    client = newStoreClient();
    ASSERT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";

    testing_support::LogCapture log;
    testing_support::BusCallHold hold("GetObjectList");
    full.events["harbour"].second = today + 2 * 86'400 - 3600;
    store->changeEvent(id, full.text("harbour"));
    ASSERT_TRUE(processEventsUntil([&] { return hold.held() == 1; }, edsStoreDeadlineMs));
    hold.release("(no-such-question)");
    const auto refusalLogged = [&] {
        const std::vector<testing_support::LogLine> lines = log.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const testing_support::LogLine& line) {
            return line.message.starts_with("calendar store: what calendar " + id +
                                            " left out could not be read again (") &&
                   line.message.ends_with("); reading the calendar again whole");
        });
    };
    EXPECT_TRUE(processEventsUntil(refusalLogged, edsStoreDeadlineMs));
    EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";
    store->retireCalendar(id);
}

// The unique name of a connection to the bus that has ended: the bus answers a call to it as it answers one
// to a service that ended with the call under way.
std::string endedConnectionName(const std::string& busAddress) {
    const GObjectPointer<GDBusConnection> ending{g_dbus_connection_new_for_address_sync(
        busAddress.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr)};
    if (!ending) return "";
    const std::string name = g_dbus_connection_get_unique_name(ending.get());
    g_dbus_connection_close_sync(ending.get(), nullptr, nullptr);
    const GObjectPointer<GDBusConnection> shared{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)};
    const auto owned = [&] {
        GVariant* answer = g_dbus_connection_call_sync(
            shared.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        gboolean has = FALSE;
        if (answer != nullptr) {
            g_variant_get(answer, "(b)", &has);
            g_variant_unref(answer);
        }
        return has != FALSE;
    };
    return processEventsUntil([&] { return !owned(); }, edsStoreDeadlineMs) ? name : "";
}

// The same calendar with "Harbour walk" and "Car wash" today: Harbour walk moves to tomorrow, and the request
// for what was left out meets the calendar service's end (the bus answers that the service's connection has
// ended, as it does when the factory dies with the request under way) before the client hears of it. That
// ends the calendar's connection as its backend's death would: the day read last stays on show, never a clear
// or unreadable one, until the calendar is read again. The same in GLib's English and German messages.
TEST_F(EdsCalendarStoreClientTest, EndsTheConnectionWhenTheReadOfWhatWasLeftOutMeetsTheServicesEnd) {
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        if (testing_support::ranInItsOwnProcess({{"LANGUAGE", language}, {"LANG", "C.UTF-8"}})) continue;
        endsTheConnectionWhenTheReadOfWhatWasLeftOutMeetsTheServicesEnd();
    }
}

void EdsCalendarStoreClientTest::endsTheConnectionWhenTheReadOfWhatWasLeftOutMeetsTheServicesEnd() {
    const std::time_t today = timeOfWallInstant(edsDayStart);
    FullCalendarEvents full(today + 86'400);
    full.events = {{"harbour", {"Harbour walk", today + 9 * 3600}}, {"car-wash", {"Car wash", today + 15 * 3600}}};
    const std::string id = store->addCalendar("Ended", "#2266aa");
    store->addEvents(id, full.texts());
    client = newStoreClient();
    const EdsCalendarRun run(client, "Ended");
    ASSERT_TRUE(run.waitForUpcoming({{"Harbour walk", edsAt(9)}, {"Car wash", edsAt(15)}}));

    testing_support::LogCapture log;
    const std::size_t shownBefore = run.shown.size();
    testing_support::BusCallHold hold("GetObjectList");
    full.events["harbour"].second = today + 2 * 86'400 - 3600;
    store->changeEvent(id, full.text("harbour"));
    ASSERT_TRUE(processEventsUntil([&] { return hold.held() == 1 && run.upcoming().size() == 1; }, edsStoreDeadlineMs));
    const std::string ended = endedConnectionName(store->busAddress());
    ASSERT_FALSE(ended.empty());
    hold.redirect(ended);
    const auto logged = [&](const std::string& start) {
        const std::vector<testing_support::LogLine> lines = log.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const testing_support::LogLine& line) { return line.message.starts_with(start); });
    };
    const std::string endLine = "calendar store: calendar " + id + " ended (";
    const std::string readAgainLine = "calendar store: what calendar " + id + " left out could not be read again";
    ASSERT_TRUE(processEventsUntil([&] { return logged(endLine) || logged(readAgainLine); }, edsStoreDeadlineMs));
    EXPECT_TRUE(logged(endLine));
    EXPECT_FALSE(logged(readAgainLine));
    EXPECT_TRUE(processEventsUntil([&] { return startsIn(id) == full.firstStarts(); }, edsStoreDeadlineMs))
        << startsIn(id).size() << " read";
    EXPECT_TRUE(run.waitForUpcoming({{"Car wash", edsAt(15)}}));
    EXPECT_FALSE(run.showedUnreadable(shownBefore));
    EXPECT_FALSE(run.showedFewerThan(1, shownBefore));
    store->retireCalendar(id);
}

TEST_F(EdsCalendarStoreClientTest, LetsGoOfTheStoreWhileItsServicesAreGoneAndReadsItAgainAfter) {
    const std::string standby = store->addCalendar("Standby", "#aa22aa");
    store->addEvent(standby, vevent("check", "Check", "20300612T120000Z", "20300612T123000Z"));
    auto run = std::make_unique<EdsCalendarRun>(client, "Standby");
    ASSERT_TRUE(run->waitForUpcoming({{"Check", edsAt(12)}})) << testing::PrintToString(run->upcoming());

    // The whole store goes, and the bus can start it no more: the source says so, and the day it read stays
    // on show, said to be unavailable.
    std::optional<SourceCapabilities> whenLost;
    std::vector<std::pair<std::string, Date>> shownWhenLost;
    const Subscription loss = client->observeChanges([&] {
        if (whenLost || !client->unavailableDetail()) return;
        whenLost = run->source->capabilities();
        shownWhenLost = run->upcoming();
    });
    store->withdrawServices();
    ASSERT_TRUE(processEventsUntil([&] { return whenLost.has_value(); }, edsStoreDeadlineMs));
    EXPECT_EQ(whenLost->state, CapabilityState::failed);
    EXPECT_EQ(whenLost->detail, "the calendar service left the session bus");
    EXPECT_EQ(shownWhenLost, (std::vector<std::pair<std::string, Date>>{{"Check", edsAt(12)}}));
    EXPECT_EQ(run->source->hub().sourceState().value(), CalendarHub::SourceState::denied);

    // Back on the bus (the registry, and the factory that opens its calendars), it is read again, and the
    // day stays on show meanwhile.
    const std::size_t shownWhileAway = run->shown.size();
    store->offerServices();
    store->startServices();
    store->startService("org.gnome.evolution.dataserver.Calendar8");
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return run->source->capabilities().state == CapabilityState::active &&
                   !client->eventsRead({standby}).reading;
        },
        edsStoreDeadlineMs));
    EXPECT_TRUE(run->waitForUpcoming({{"Check", edsAt(12)}}));
    EXPECT_FALSE(run->showedFewerThan(1, shownWhileAway));

    // Only the calendars' backends end: each calendar connects again and follows its events anew.
    store->stopServices({"Calendar"});
    store->addEvent(standby, vevent("recheck", "Recheck", "20300612T140000Z", "20300612T143000Z"));
    EXPECT_TRUE(run->waitForUpcoming({{"Check", edsAt(12)}, {"Recheck", edsAt(14)}}));

    // A cold start: a client and source made while none of the store's services runs bring them up.
    run.reset();
    client.reset();
    store->stopServices({""});
    client = newStoreClient();
    run = std::make_unique<EdsCalendarRun>(client, "Standby");
    EXPECT_TRUE(run->waitForUpcoming({{"Check", edsAt(12)}, {"Recheck", edsAt(14)}}));
    store->startServices();

    // That client ends: one made after it hears of a calendar added later, as every client does.
    run.reset();
    client = newStoreClient();
    run = std::make_unique<EdsCalendarRun>(client, "Standby");
    ASSERT_TRUE(run->waitForUpcoming({{"Check", edsAt(12)}, {"Recheck", edsAt(14)}}));
    const std::string spare = store->addCalendar("Spare", "#22aaaa");
    EXPECT_TRUE(processEventsUntil([&] { return calendar(spare).has_value(); }, edsStoreDeadlineMs));
}

// The program names days in the zone `TZ` names, by its name, by the path of its file or by a rule with
// summer time (which the store takes as the zone's definition), unlike the machine's (UTC here). Of that
// zone's day, in summer, the store's all-day event of that day and its times without a zone at that zone's
// hours are read (the one at midnight, which the machine's zone puts outside the day, among them), and the
// all-day events of the days around it are not. Each zone in a process whose environment names it from the start.
TEST_F(EdsCalendarStoreClientTest, ReadsAllDayDatesAndTimesWithoutAZoneInTheZoneDaysAreNamedIn) {
    const std::string floating = store->addCalendar("Floating", "#22aa88");
    store->addEvents(
        floating, {allDayEvent("eve", "Eve", "20300612", "20300613"), allDayEvent("day", "Day", "20300613", "20300614"),
                   allDayEvent("morrow", "Morrow", "20300614", "20300615"),
                   vevent("midnight", "Midnight", "20300613T000000", "20300613T003000"),
                   vevent("afternoon", "Afternoon", "20300613T150000", "20300613T160000")});
    // A client that lists the calendar from the start, whatever the store went through before.
    client = newStoreClient();
    using Read = std::tuple<std::string, Date, Date, bool>;
    for (const auto& [tz, zone] :
         {std::pair{"America/New_York", "America/New_York"}, std::pair{"CET-1CEST,M3.5.0,M10.5.0/3", "Europe/Berlin"},
          std::pair{"Pacific/Auckland", "Pacific/Auckland"},
          std::pair{":/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"}}) {
        SCOPED_TRACE(tz);
        if (testing_support::ranInItsOwnProcess({{"TZ", tz}})) continue;
        const auto calendar = zonedCalendar(zone);
        const auto at = [&](int day, int hour, int minute = 0) {
            return localDate(*calendar, 2030, 6, day, hour, minute);
        };
        const std::vector<Read> expected{{"Midnight", at(13, 0), at(13, 0, 30), false},
                                         {"Day", at(13, 0), at(14, 0), true},
                                         {"Afternoon", at(13, 15), at(13, 16), false}};
        std::vector<Read> read;
        EXPECT_TRUE(processEventsUntil(
            [&] {
                std::vector<CalendarStoreEvent> events =
                    testing_support::joined(client->followEvents(at(13, 0), at(14, 0), at(13, 0), {floating}));
                std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
                    return std::pair{a.startDate.secondsSinceReferenceDate, a.endDate.secondsSinceReferenceDate} <
                           std::pair{b.startDate.secondsSinceReferenceDate, b.endDate.secondsSinceReferenceDate};
                });
                read.clear();
                for (const CalendarStoreEvent& event : events) {
                    read.emplace_back(event.title.value_or(""), event.startDate, event.endDate, event.isAllDay);
                }
                return read == expected;
            },
            edsStoreDeadlineMs))
            << testing::PrintToString(read);
    }
}

// At 07:00 of 2030-06-13 in the zone `TZ` names, a day ahead of the machine's: the calendar source lists
// that day's all-day event first and the day's times without a zone at their hours there, not the day
// before's all-day event; an all-day event added for the next day is written as that day, and listed on it.
TEST_F(EdsCalendarStoreClientTest, ListsAndAddsAllDayEventsOnTheDaysOfTheProgramsZone) {
    if (testing_support::ranInItsOwnProcess({{"TZ", "Pacific/Auckland"}})) return;
    const auto zone = zonedCalendar("Pacific/Auckland");
    const std::string away = store->addCalendar("Away", "#8822aa");
    store->addEvents(away, {allDayEvent("eve", "Eve", "20300612", "20300613"),
                            allDayEvent("holiday", "Holiday", "20300613", "20300614"),
                            vevent("walk", "Walk", "20300613T080000", "20300613T090000"),
                            vevent("tea", "Tea", "20300613T150000", "20300613T160000")});
    client = newStoreClient();
    EdsCalendarRun run(client, "Away", currentCalendar);
    run.wallClock.set(testing_support::localInstant(*zone, 2030, 6, 13, 7));
    run.source->reload();
    ASSERT_TRUE(run.waitForUpcoming({{"Holiday", localDate(*zone, 2030, 6, 13)},
                                     {"Walk", localDate(*zone, 2030, 6, 13, 8)},
                                     {"Tea", localDate(*zone, 2030, 6, 13, 15)}}))
        << testing::PrintToString(run.upcoming());

    std::optional<CalendarSource::CreationResult> created;
    run.source->createEvent({.title = "Picnic",
                             .startDate = localDate(*zone, 2030, 6, 14, 10),
                             .endDate = localDate(*zone, 2030, 6, 14, 10),
                             .isAllDay = true,
                             .calendarID = away},
                            [&](CalendarSource::CreationResult result) { created = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return created.has_value(); }, edsStoreDeadlineMs));
    const auto* picnic = std::get_if<CalendarContent>(&*created);
    ASSERT_NE(picnic, nullptr);
    const std::string written = store->eventText(away, picnic->eventIdentifier.value_or(""));
    EXPECT_NE(written.find("DTSTART;VALUE=DATE:20300614"), std::string::npos) << written;
    EXPECT_NE(written.find("DTEND;VALUE=DATE:20300615"), std::string::npos) << written;

    run.wallClock.set(testing_support::localInstant(*zone, 2030, 6, 14, 7));
    run.source->reload();
    EXPECT_TRUE(run.waitForUpcoming({{"Picnic", localDate(*zone, 2030, 6, 14)}}))
        << testing::PrintToString(run.upcoming());
}

// An event repeating every minute, read from 06:00 (the bound of one event's occurrences counting from the
// moment the source is at) and late in the day read again from then: the rest of the day keeps its
// occurrences at any hour.
TEST_F(EdsCalendarStoreClientTest, ReadsAnEventRepeatingEveryMinuteFromTheMomentTheSourceIsAt) {
    const std::string ticking = store->addCalendar("Ticking", "#22aaaa");
    store->addEvent(ticking, vevent("tick", "Tick", "20300612T000000Z", "20300612T000030Z", "RRULE:FREQ=MINUTELY\r\n"));
    // A client that lists the calendar from the start, whatever the store went through before.
    client = newStoreClient();
    EdsCalendarRun run(client, "Ticking");
    ASSERT_TRUE(processEventsUntil([&] { return !run.upcoming().empty() && run.upcoming().front().second == edsAt(6); },
                                   edsStoreDeadlineMs))
        << run.upcoming().size();

    for (const int minute : {23 * 60 + 30, 23 * 60 + 58}) {
        run.wallClock.set(edsDayStart + Duration::seconds(minute * 60));
        run.source->reload();
        EXPECT_TRUE(processEventsUntil(
            [&] {
                const auto listed = run.upcoming();
                return listed.size() == static_cast<std::size_t>(24 * 60 - minute) &&
                       listed.front().second == edsAt(minute / 60, minute % 60);
            },
            edsStoreDeadlineMs))
            << run.upcoming().size();
    }
}

// The store's registry and calendar factory end while a calendar of 20,000 events is being read, and start
// again: the read ends, the source holds none of the calendar's events and says the day is loading, and
// once the registry is back the calendar is read whole, as far as the window's bound.
TEST_F(EdsCalendarStoreClientTest, ReadsALargeCalendarAgainWhenTheStoreEndsWhileReadingItUnlessItKeepsEnding) {
    const std::string large = store->addCalendar("Large", "#6622aa");
    std::vector<std::string> events;
    for (int index = 0; index < 20'000; ++index) {
        // From 06:00 to the end of the day, some three seconds apart.
        const std::string start = testing_support::edsUtcStamp(timeOfWallInstant(edsDayStart) + 6 * 3600 + index * 3);
        events.push_back(vevent("large-" + std::to_string(index), "Item " + std::to_string(index), start, start));
    }
    store->addEvents(large, events);
    client = newStoreClient();
    auto run = std::make_unique<EdsCalendarRun>(client, "Large");
    // The calendar is connected, and its view is still being read: none of it is handed on, the source holds
    // none of it, and says the day is loading.
    const auto connected = [&] {
        const std::optional<CalendarStoreCalendar> listed = calendar(large);
        return listed && listed->allowsContentModifications;
    };
    const EdsCalendarSnapshot& held = client->connection()->calendars();
    ASSERT_TRUE(processEventsUntil([&] { return held.reading && connected(); }, edsStoreDeadlineMs));
    EXPECT_TRUE(std::none_of(held.events.begin(), held.events.end(),
                             [&](const CalendarEventList& list) { return list.calendarID() == large; }));
    EXPECT_TRUE(run->upcoming().empty());
    EXPECT_EQ(run->source->hub().sourceState().value(), CalendarHub::SourceState::loading);

    store->stopServices({"Sources5", "Calendar"});
    EXPECT_TRUE(run->upcoming().empty());

    // The window keeps its bound of the store's occurrences, of all calendars. Reading the whole calendar
    // again takes minutes under the sanitizers on two busy cores.
    store->startServices();
    EXPECT_TRUE(processEventsUntil(
        [&] { return !held.reading && occurrenceCount(held.events) == EarliestOccurrences::maximumPerWindow; },
        4 * edsStoreDeadlineMs))
        << occurrenceCount(held.events) << (held.reading ? ", still reading" : "");
    // The source reads what the client holds a slice per turn of the main loop, and publishes it whole.
    EXPECT_TRUE(processEventsUntil([&] { return !run->upcoming().empty(); }, edsStoreDeadlineMs));
    EXPECT_EQ(run->source->capabilities().state, CapabilityState::active);
    EXPECT_FALSE(run->showedFewerThan(run->upcoming().size()));

    // Then its backend ends again and again: the factory ends, and ends again each time the client opens the
    // calendar anew, before its view can pass anything on. It is not read for ever: at the third end in a
    // row the client says that the calendar could not be read, and why.
    const auto failures = [&] { return client->eventsRead({large}).failures; };
    testing_support::ServiceStartWatch openings(store->busAddress(), {EdsTestStore::factoryName},
                                                sharedConnectionName(), {"OpenCalendar"});
    store->stopServices({"Calendar"});
    for (std::size_t opening = 1; opening <= 2; ++opening) {
        ASSERT_TRUE(processEventsUntil([&] { return openings.calls("OpenCalendar", large).size() >= opening; },
                                       edsStoreDeadlineMs));
        store->stopServices({"Calendar"});
    }
    ASSERT_TRUE(processEventsUntil([&] { return !failures().empty(); }, edsStoreDeadlineMs));
    EXPECT_EQ(failures().front().first, large);
    EXPECT_FALSE(failures().front().second.empty());
    EXPECT_TRUE(processEventsUntil(
        [&] { return run->source->hub().sourceState().value() == CalendarHub::SourceState::unreadable; },
        edsStoreDeadlineMs));
    run.reset();
    store->retireCalendar(large);
}

// The calendar's backend dies as soon as each read of it ends, and someone else starts the factory again at
// once. It never stays up long enough to have recovered, so its ends count on in a row and its pause grows,
// while it is read whole each time: it never reads as unreadable, and its day stays on show. The store's
// registry leaves while the calendar waits out its fourth pause: that ends nothing more, so the end after
// its next read is its fifth in a row.
TEST_F(EdsCalendarStoreClientTest, ConnectsACalendarWhoseBackendDiesAfterEachReadAfterGrowingPauses) {
    const std::string brittle = store->addCalendar("Brittle", "#aa6622");
    store->addEvent(brittle, vevent("beat", "Beat", "20300612T180000Z", "20300612T183000Z"));
    client = newStoreClient();
    EdsCalendarRun run(client, "Brittle");
    ASSERT_TRUE(run.waitForUpcoming({{"Beat", edsAt(18)}}));

    testing_support::LogCapture log;
    // The calendar's list that the client holds once it has read it whole: each read of it anew makes another
    // (held here, it is not let go of, so no later one is made where it was).
    const auto heldList = [&]() -> std::optional<CalendarEventList> {
        for (const CalendarEventList& list : client->connection()->calendars().events) {
            if (list.calendarID() == brittle) return list;
        }
        return std::nullopt;
    };
    std::optional<CalendarEventList> read = heldList();
    ASSERT_TRUE(read.has_value());
    const std::size_t shownBefore = run.shown.size();
    for (std::size_t end = 1; end <= 5; ++end) {
        if (end > 1) {
            ASSERT_TRUE(processEventsUntil(
                [&] {
                    const std::optional<CalendarEventList> now = heldList();
                    return now && now->making() != read->making();
                },
                edsStoreDeadlineMs))
                << end;
            read = heldList();
        }
        store->stopServices({"Calendar"});
        store->startService(EdsTestStore::factoryName);
        if (end != 4) continue;
        ASSERT_TRUE(processEventsUntil([&] { return pausesLogged(log, brittle).size() >= 4; }, edsStoreDeadlineMs));
        store->stopServices({"Sources5"});
    }
    ASSERT_TRUE(processEventsUntil([&] { return pausesLogged(log, brittle).size() >= 5; }, edsStoreDeadlineMs));
    EXPECT_EQ(pausesLogged(log, brittle), (std::vector<std::string>{"1 s", "2 s", "4 s", "8 s", "16 s"}));
    EXPECT_FALSE(run.showedUnreadable(shownBefore));
    EXPECT_FALSE(run.showedFewerThan(1, shownBefore));
    store->startServices();
    store->retireCalendar(brittle);
}

// The calendar factory ends alone, as a crash would, and is started again by the client, which reads the
// calendar anew: until it has, the source keeps the day it read whole, never a clear or partial one, and the
// log says that the service stopped, not that it keeps stopping. Then it ends twice in a row, the second time
// as soon as the client has started it anew (while it opens the calendar): still the day it read, never one
// that could not be read, and the log counts the ends in a row.
TEST_F(EdsCalendarStoreClientTest, KeepsTheDayItReadWhileTheCalendarFactoryRestarts) {
    const std::string crowded = store->addCalendar("Crowded", "#aa8822");
    constexpr std::size_t slots = 2'000;
    std::vector<std::string> events;
    for (std::size_t index = 0; index < slots; ++index) {
        // From 07:00, twenty seconds apart.
        const std::string start =
            testing_support::edsUtcStamp(timeOfWallInstant(edsDayStart) + 7 * 3600 + static_cast<long>(index) * 20);
        events.push_back(vevent("slot-" + std::to_string(index), "Slot " + std::to_string(index), start, start));
    }
    store->addEvents(crowded, events);
    client = newStoreClient();
    EdsCalendarRun run(client, "Crowded");
    ASSERT_TRUE(processEventsUntil([&] { return run.upcoming().size() == slots; }, edsStoreDeadlineMs));
    EXPECT_FALSE(run.showedFewerThan(slots));

    const EdsCalendarSnapshot& held = client->connection()->calendars();
    const auto heldOfCalendar = [&] {
        const auto list = std::find_if(held.events.begin(), held.events.end(),
                                       [&](const CalendarEventList& of) { return of.calendarID() == crowded; });
        return list != held.events.end() ? static_cast<long>(list->size()) : 0L;
    };
    bool rereading = false;
    const Subscription reread = client->observeChanges([&] { rereading = rereading || held.reading; });
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "ended during its restart" : "ended once");
        testing_support::LogCapture log;
        rereading = false;
        const std::size_t shownBefore = run.shown.size();
        store->stopServices({"Calendar"});
        if (again) {
            ASSERT_TRUE(
                processEventsUntil([&] { return store->isRunning(EdsTestStore::factoryName); }, edsStoreDeadlineMs));
            store->stopServices({"Calendar"});
        }
        ASSERT_TRUE(processEventsUntil(
            [&] { return rereading && !held.reading && heldOfCalendar() == static_cast<long>(slots); },
            edsStoreDeadlineMs));
        // The source reads the client's last snapshot a slice per turn of the main loop.
        EXPECT_TRUE(processEventsUntil([&] { return run.upcoming().size() == slots; }, edsStoreDeadlineMs))
            << run.upcoming().size();
        EXPECT_EQ(run.source->hub().sourceState().value(), CalendarHub::SourceState::active)
            << run.source->hub().readFailure().value().value_or("");
        EXPECT_FALSE(run.showedFewerThan(slots, shownBefore));
        EXPECT_FALSE(run.showedUnreadable(shownBefore));
        std::vector<std::string> ends;
        for (const testing_support::LogLine& line : log.lines()) {
            if (line.message.starts_with("calendar store: calendar " + crowded + " ended ("))
                ends.push_back(line.message);
        }
        ASSERT_FALSE(ends.empty());
        const auto inARow = [](const std::string& line) { return line.find(" in a row; ") != std::string::npos; };
        if (again) {
            EXPECT_TRUE(std::any_of(ends.begin(), ends.end(), inARow)) << testing::PrintToString(ends);
        } else {
            EXPECT_TRUE(std::none_of(ends.begin(), ends.end(), [&](const std::string& line) {
                return inARow(line) || line.find("keeps stopping") != std::string::npos;
            })) << testing::PrintToString(ends);
        }
    }
    store->retireCalendar(crowded);
}

// A cold start: a client and source made while none of the store's services runs say the day is loading
// until the store has read it, never that it is clear, nor that the store, which asks no permission, needs
// one while it starts.
TEST_F(EdsCalendarStoreClientTest, SaysTheDayIsLoadingUntilAColdStoreHasReadIt) {
    const std::string morning = store->addCalendar("Morning", "#2288aa");
    store->addEvent(morning, vevent("coffee", "Coffee", "20300612T100000Z", "20300612T101500Z"));
    client.reset();
    store->stopServices({""});
    client = newStoreClient();
    EdsCalendarRun run(client, "Morning");
    EXPECT_EQ(client->access(), CalendarStoreClient::Access::starting);
    EXPECT_EQ(run.source->capabilities().state, CapabilityState::active);
    EXPECT_TRUE(run.waitForUpcoming({{"Coffee", edsAt(10)}}));
    EXPECT_FALSE(run.showedFewerThan(1));
    for (const EdsCalendarRun::Shown& shown : run.shown) {
        EXPECT_TRUE(shown.state == CalendarHub::SourceState::loading || shown.state == CalendarHub::SourceState::active)
            << static_cast<int>(shown.state);
    }
    store->startServices();
    store->retireCalendar(morning);
}

// The store's registry and calendar factory run, started by hand, on a bus that has no service file of
// them and so cannot start them: the registry that owns its name is used, and the calendar is read.
TEST_F(EdsCalendarStoreClientTest, ReadsAStoreStartedByHandOnABusThatCannotStartIt) {
    const std::string manual = store->addCalendar("Manual", "#2244aa");
    store->addEvent(manual, vevent("by-hand", "By hand", "20300612T170000Z", "20300612T173000Z"));
    client.reset();
    store->withdrawServices();
    store->runServicesByHand({"Sources5", "Calendar8"});
    client = newStoreClient();
    EdsCalendarRun run(client, "Manual");
    EXPECT_TRUE(run.waitForUpcoming({{"By hand", edsAt(17)}}));
    EXPECT_EQ(client->unavailableDetail(), std::nullopt);
    store->stopServices({""});
    store->offerServices();
}

// A calendar whose folder was replaced by a plain file cannot be opened by the store: the source names it
// with a plain reason (the store's own message, which may quote a file's path, goes to the log), and still
// shows the events of the calendars it read. It is opened again after pauses of its own, which double while
// the calendar beside it is read again and again.
TEST_F(EdsCalendarStoreClientTest, SaysWhichCalendarCouldNotBeOpenedAndWhy) {
    const std::string steady = store->addCalendar("Steady", "#22aa44");
    store->addEvent(steady, vevent("tea", "Tea", "20300612T160000Z", "20300612T161500Z"));
    const std::string folded = store->addCalendar("Folded", "#4422aa");
    // No backend of the store holds the calendar open when its folder is replaced.
    client.reset();
    store->stopServices({"Calendar"});
    const std::filesystem::path folder = store->dataHome() / "evolution" / "calendar" / folded;
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "not a folder\n";

    testing_support::LogCapture log;
    testing_support::ServiceStartWatch openings(store->busAddress(), {EdsTestStore::factoryName},
                                                sharedConnectionName(), {"OpenCalendar"});
    client = newStoreClient();
    {
        EdsCalendarRun run(client, "Steady");
        const CalendarHub& hub = run.source->hub();
        EXPECT_TRUE(processEventsUntil(
            [&] {
                return hub.sourceState().value() == CalendarHub::SourceState::unreadable && !run.upcoming().empty();
            },
            edsStoreDeadlineMs));
        EXPECT_EQ(run.upcoming(), (std::vector<std::pair<std::string, Date>>{{"Tea", edsAt(16)}}));
        EXPECT_EQ(hub.readFailure().value(), "Folded: the calendar store reported an error");
        const std::vector<testing_support::LogLine> lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const testing_support::LogLine& line) {
            return line.message.starts_with("calendar store: calendar " + folded + " failed (") &&
                   line.message.find("; the store said: ") != std::string::npos;
        }));
        EXPECT_FALSE(run.showedFewerThan(1));
    }

    // Each window followed anew reads the steady calendar whole.
    std::size_t reads = 0;
    EXPECT_TRUE(processEventsUntil(
        [&] {
            if (!client->eventsRead({steady}).reading) {
                ++reads;
                const Date end =
                    dateOfWallInstant(dayStart + Duration::seconds(static_cast<long>(2 + reads % 2) * 86'400));
                client->followEvents(windowStart, end, windowStart, {steady});
            }
            return pausesLogged(log, folded).size() >= 4;
        },
        edsStoreDeadlineMs));
    EXPECT_EQ(pausesLogged(log, folded), (std::vector<std::string>{"1 s", "2 s", "4 s", "8 s"}));
    EXPECT_GT(reads, 3U);
    // Its fourth attempt waited out the pause after its third.
    const auto attempts = openings.calls("OpenCalendar", folded);
    ASSERT_GE(attempts.size(), 4U);
    EXPECT_GE(attempts[3] - attempts[2], std::chrono::seconds(4));

    std::filesystem::remove(folder);
    store->retireCalendar(folded);
    store->retireCalendar(steady);
}

// A calendar of a kind that no backend of the installed store serves: the source says so in plain words,
// and the log keeps the store's own message. It is opened again after its own pauses only, however soon
// the factory or the registry comes back on the bus.
TEST_F(EdsCalendarStoreClientTest, SaysPlainlyThatAKindOfCalendarIsNotSupportedAndWaitsOutItsPauses) {
    const std::string sturdy = store->addCalendar("Sturdy", "#22aa66");
    store->addEvent(sturdy, vevent("lunch", "Lunch", "20300612T120000Z", "20300612T123000Z"));
    const std::string broken = store->addUnsupportedCalendar("Broken");
    testing_support::LogCapture log;
    testing_support::ServiceStartWatch openings(store->busAddress(), {EdsTestStore::factoryName},
                                                sharedConnectionName(), {"OpenCalendar"});
    client = newStoreClient();
    EdsCalendarRun run(client, "Sturdy");
    const CalendarHub& hub = run.source->hub();
    EXPECT_TRUE(processEventsUntil(
        [&] { return hub.sourceState().value() == CalendarHub::SourceState::unreadable && !run.upcoming().empty(); },
        edsStoreDeadlineMs));
    EXPECT_EQ(hub.readFailure().value(),
              std::optional<std::string>("Broken: this kind of calendar is not supported by the installed calendar "
                                         "service"));
    const std::vector<testing_support::LogLine> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const testing_support::LogLine& line) {
        return line.message.starts_with("calendar store: calendar " + broken + " failed (") &&
               line.message.find("Backend factory for source") != std::string::npos;
    }));

    // Its fourth failure: it waits eight seconds, while the factory ends and someone starts it again.
    ASSERT_TRUE(processEventsUntil([&] { return pausesLogged(log, broken).size() >= 4; }, edsStoreDeadlineMs));
    store->stopServices({"Calendar"});
    store->startService(EdsTestStore::factoryName);
    ASSERT_TRUE(
        processEventsUntil([&] { return openings.calls("OpenCalendar", broken).size() >= 5; }, edsStoreDeadlineMs));
    const auto attempts = openings.calls("OpenCalendar", broken);
    EXPECT_GE(attempts[4] - attempts[3], std::chrono::seconds(8));
    EXPECT_EQ(pausesLogged(log, broken).at(3), "8 s");

    // Its fifth: it waits sixteen seconds, while the registry ends and the client has it started again.
    ASSERT_TRUE(processEventsUntil([&] { return pausesLogged(log, broken).size() >= 5; }, edsStoreDeadlineMs));
    store->stopServices({"Sources5"});
    ASSERT_TRUE(processEventsUntil([&] { return store->isRunning(EdsTestStore::registryName); }, edsStoreDeadlineMs));
    ASSERT_TRUE(
        processEventsUntil([&] { return openings.calls("OpenCalendar", broken).size() >= 6; }, edsStoreDeadlineMs));
    const auto afterReturn = openings.calls("OpenCalendar", broken);
    EXPECT_GE(afterReturn[5] - afterReturn[4], std::chrono::seconds(16));
    EXPECT_EQ(pausesLogged(log, broken).at(4), "16 s");
    store->retireCalendar(broken);
    store->retireCalendar(sturdy);
}

// A calendar on the web, which the store keeps a copy of and brings up to date from its server in the
// background. A client opened while another holds the calendar open finds the store's old copy: it reads
// the day as loading, never as the copy's, until the store has brought the copy up to date (the server holds
// its answer meanwhile). When the server cannot be reached, the copy is shown, said to be offline; a calendar
// whose copy never held anything could not be read, and says so plainly.
TEST_F(EdsCalendarStoreClientTest, ReadsAWebCalendarOnceItsCopyIsUpToDateAndSaysWhenItIsOffline) {
    testing_support::WebCalendarServer server;
    server.setEvents({vevent("old", "Old", "20300612T090000Z", "20300612T093000Z")});
    const std::string feed = store->addWebCalendar("Feed", server.url());
    // This client holds the calendar open from here on.
    client = newStoreClient();
    const EdsCalendarRun first(client, "Feed");
    ASSERT_TRUE(first.waitForUpcoming({{"Old", edsAt(9)}}));

    server.setEvents({vevent("briefing", "Briefing", "20300612T100000Z", "20300612T103000Z")});
    server.hold();
    const auto later = newStoreClient();
    auto run = std::make_unique<EdsCalendarRun>(later, "Feed");
    const CalendarHub& hub = run->source->hub();
    ASSERT_TRUE(processEventsUntil(
        [&] { return server.heldRequests() > 0 || hub.sourceState().value() != CalendarHub::SourceState::loading; },
        edsStoreDeadlineMs));
    EXPECT_GT(server.heldRequests(), 0U);
    EXPECT_EQ(hub.sourceState().value(), CalendarHub::SourceState::loading);
    server.letGo();
    EXPECT_TRUE(run->waitForUpcoming({{"Briefing", edsAt(10)}})) << testing::PrintToString(run->upcoming());
    EXPECT_FALSE(run->showedFewerThan(1));
    EXPECT_TRUE(later->eventsRead({feed}).offline.empty());
    EXPECT_EQ(hub.offlineCalendars().value(), std::nullopt);

    // The server is gone: the copy is shown, offline.
    server.close();
    const auto offline = newStoreClient();
    run = std::make_unique<EdsCalendarRun>(offline, "Feed");
    EXPECT_TRUE(run->waitForUpcoming({{"Briefing", edsAt(10)}})) << testing::PrintToString(run->upcoming());
    EXPECT_EQ(offline->eventsRead({feed}).offline, std::vector{feed});
    EXPECT_EQ(run->source->hub().sourceState().value(), CalendarHub::SourceState::active);
    EXPECT_EQ(run->source->hub().offlineCalendars().value(), "Feed");
    EXPECT_FALSE(run->showedFewerThan(1));

    // A calendar on a server never reached holds nothing: it could not be read, never a clear day.
    testing_support::LogCapture log;
    const std::string unreached = store->addWebCalendar("Unreached", server.url());
    const CalendarHub& offlineHub = run->source->hub();
    EXPECT_TRUE(processEventsUntil(
        [&] { return offlineHub.readFailure().value() == "Unreached: its server could not be reached"; },
        edsStoreDeadlineMs))
        << offlineHub.readFailure().value().value_or("");
    EXPECT_EQ(offlineHub.sourceState().value(), CalendarHub::SourceState::unreadable);
    EXPECT_EQ(offline->eventsRead({feed, unreached}).offline, std::vector{feed});
    // The log keeps what the store said.
    const std::vector<testing_support::LogLine> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const testing_support::LogLine& line) {
        return line.message.starts_with("calendar store: the copy of calendar " + unreached +
                                        " could not be brought up to date (its server could not be reached; the "
                                        "store said: ");
    }));
    run.reset();
    store->retireCalendar(unreached);
    store->retireCalendar(feed);
}

// Whether the watched connection asked to start the store's services only as the client means to: the
// calendar factory by opening a calendar or task list while it held the registry (the factory is started on
// demand by its clients), the registry by asking the bus to start it (the client's own request for the
// registry); never by anything else, a teardown's Dispose among them. The client asks for the registry as
// soon as it hears that it left: until then it still holds it, though the bus may have seen it go.
testing::AssertionResult onlyTheClientsRequestsStartedTheStore(const testing_support::ServiceStartWatch& starts) {
    const auto departures = [](const testing_support::ServiceStartWatch::StartRequest& request) {
        const auto found = request.departuresThen.find(EdsTestStore::registryName);
        return found == request.departuresThen.end() ? 0U : found->second;
    };
    // How many of the registry's departures the client had asked for it after.
    unsigned heard = 0;
    for (const auto& request : starts.startRequests()) {
        const bool opening = request.member == "StartServiceByName" || request.member == "OpenCalendar" ||
                             request.member == "OpenTaskList";
        const bool registryHeld = request.ownedThen.contains(EdsTestStore::registryName) || departures(request) > heard;
        const bool factoryOpened = request.service == EdsTestStore::factoryName && opening && registryHeld;
        const bool registryAsked = request.service == EdsTestStore::registryName &&
                                   request.member == "StartServiceByName";
        if (registryAsked) heard = departures(request);
        if (!factoryOpened && !registryAsked) return testing::AssertionFailure() << starts.describe();
    }
    return testing::AssertionSuccess();
}

// When the client's attempts to start `service` began, as the watch heard them. The starts of one attempt
// (one for each calendar and task list) come together, within less than the shortest pause even on a
// loaded machine; the pause begins once an attempt has failed, so a start heard a pause or more after the
// one before it begins the next attempt.
std::vector<std::chrono::steady_clock::time_point> attemptsToStart(const testing_support::ServiceStartWatch& starts,
                                                                   const std::string& service) {
    std::vector<std::chrono::steady_clock::time_point> attempts;
    std::optional<std::chrono::steady_clock::time_point> previous;
    for (const auto& request : starts.startRequests()) {
        if (request.member != "StartServiceByName" || request.service != service) continue;
        if (!previous || request.heardAt - *previous > std::chrono::milliseconds(900)) {
            attempts.push_back(request.heardAt);
        }
        previous = request.heardAt;
    }
    return attempts;
}

// Waits until the client has made three attempts to start `service`, and tells whether the pauses between
// them grew from a second.
testing::AssertionResult attemptsComeWithGrowingPauses(const testing_support::ServiceStartWatch& starts,
                                                       const std::string& service) {
    if (!processEventsUntil([&] { return attemptsToStart(starts, service).size() >= 3; }, edsStoreDeadlineMs)) {
        return testing::AssertionFailure() << "fewer than three attempts:\n" << starts.describe();
    }
    const auto attempts = attemptsToStart(starts, service);
    if (attempts[1] - attempts[0] < std::chrono::milliseconds(1000) ||
        attempts[2] - attempts[1] < std::chrono::milliseconds(2000)) {
        return testing::AssertionFailure() << "pauses too short:\n" << starts.describe();
    }
    return testing::AssertionSuccess();
}

// The unique name of GLib's shared connection to the session bus, which the client's session uses.
std::string sharedConnectionName() {
    const GObjectPointer<GDBusConnection> shared{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)};
    return shared ? g_dbus_connection_get_unique_name(shared.get()) : "";
}

// Asks the bus for its id over the shared connection: a watch has heard everything the client's session
// sent before once it has heard this.
bool askedAfterAll(const testing_support::ServiceStartWatch& starts) {
    const GObjectPointer<GDBusConnection> shared{g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)};
    GVariant* id = g_dbus_connection_call_sync(shared.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (id) g_variant_unref(id);
    return processEventsUntil([&] { return starts.heardIdAsked(); }, edsStoreDeadlineMs);
}

// A restart of the whole store (a session restart, an update) ends the registry and the calendar factory
// at the same moment; whichever comes back first, the calendar is read again: the client has the bus start
// the registry at once (or takes the one started meanwhile), and once the registry is back it starts the
// factory itself, as the store's clients do. An event written into the calendar's file while the store is
// away shows that the calendar was read anew. Through the restart the source keeps the day it read.
TEST_F(EdsCalendarStoreClientTest, ReadsTheStoreAgainWhenItsRegistryAndFactoryEndTogetherAndReturn) {
    const std::string shift = store->addCalendar("Shift", "#2266aa");
    store->addEvent(shift, vevent("handover", "Handover", "20300612T130000Z", "20300612T133000Z"));
    // A client that lists the calendar from the start, whatever the store went through before.
    client = newStoreClient();
    const auto run = std::make_unique<EdsCalendarRun>(client, "Shift");
    std::vector<std::pair<std::string, Date>> expected{{"Handover", edsAt(13)}};
    ASSERT_TRUE(run->waitForUpcoming(expected));

    struct Restart {
        bool registryFirst;
        std::string title;
        int hour;
    };
    for (const Restart& restart : {Restart{true, "Relief", 14}, Restart{false, "Debrief", 15}}) {
        SCOPED_TRACE(restart.registryFirst ? "the registry alone" : "the factory first");
        testing_support::ServiceStartWatch starts(
            store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
        bool lost = false;
        const Subscription loss = client->observeChanges([&] { lost = lost || client->unavailableDetail(); });
        const std::size_t shownBefore = run->shown.size();
        const std::size_t heldBefore = expected.size();
        store->stopServices({"Sources5", "Calendar8"});
        const std::string start = testing_support::edsUtcStamp(timeOfWallInstant(edsDayStart) + restart.hour * 3600);
        store->addEventToFile(shift, vevent(restart.title, restart.title, start, start));
        expected.emplace_back(restart.title, edsAt(restart.hour));

        // Only the registry comes back: the client starts the factory that opens the calendar.
        if (!restart.registryFirst) store->startService(EdsTestStore::factoryName);
        ASSERT_TRUE(run->waitForUpcoming(expected)) << testing::PrintToString(run->upcoming());
        EXPECT_FALSE(lost);
        EXPECT_FALSE(run->showedFewerThan(heldBefore, shownBefore));
        EXPECT_EQ(run->source->capabilities().state, CapabilityState::active);
        EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(starts));
        store->startServices();
    }
}

// A calendar factory that ends alone, with nothing else on the desktop to start it, is started again by the
// client, which tries again after a pause that grows while the factory cannot be started. A client let go
// of while the factory is away starts nothing.
TEST_F(EdsCalendarStoreClientTest, StartsTheFactoryAgainWithPausesThatGrowAndNeverFromItsTeardown) {
    const std::string outage = store->addCalendar("Outage", "#aa2222");
    store->addEvent(outage, vevent("drill", "Drill", "20300612T150000Z", "20300612T153000Z"));
    client = newStoreClient();
    auto run = std::make_unique<EdsCalendarRun>(client, "Outage");
    ASSERT_TRUE(run->waitForUpcoming({{"Drill", edsAt(15)}}));

    testing_support::ServiceStartWatch starts(
        store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
    // The factory cannot be started now: each attempt fails, and the source says the calendars could not be
    // read and why, never that the day is clear.
    const std::size_t shownBefore = run->shown.size();
    store->withdrawServices({"Calendar"});
    const CalendarHub& hub = run->source->hub();
    // Each calendar fails at its own attempt, and the source names those that have failed so far: once every
    // one has failed alike, the first is named, and how many more.
    const std::vector<CalendarStoreCalendar> calendars = client->calendars();
    ASSERT_GT(calendars.size(), 1U);
    const std::string allFailed = calendars.front().title + " and " + std::to_string(calendars.size() - 1) +
                                  " more: the calendar service could not be started";
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return hub.sourceState().value() == CalendarHub::SourceState::unreadable &&
                   hub.readFailure().value() == allFailed;
        },
        edsStoreDeadlineMs))
        << hub.readFailure().value().value_or("");
    EXPECT_TRUE(run->upcoming().empty());
    EXPECT_FALSE(run->showedFewerThan(1, shownBefore));
    EXPECT_TRUE(attemptsComeWithGrowingPauses(starts, EdsTestStore::factoryName));

    // The factory can be started again: the client's next attempt brings the calendar back.
    store->offerServices();
    EXPECT_TRUE(run->waitForUpcoming({{"Drill", edsAt(15)}}));
    EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(starts));

    // Away again, and the client let go of meanwhile: its views and clients are disposed of without a start.
    testing_support::ServiceStartWatch teardown(
        store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
    store->withdrawServices({"Calendar"});
    run.reset();
    client.reset();
    ASSERT_TRUE(askedAfterAll(teardown));
    EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(teardown));
    store->offerServices();
}

// A registry that ends alone, while the calendar factory stays, with nothing else on the desktop to start
// it, is started again by the client, which asks for it again after a pause that grows while it cannot be
// started; the calendars are read again. A client let go of while the registry is away starts nothing.
TEST_F(EdsCalendarStoreClientTest, StartsTheRegistryAgainWithPausesThatGrowAndNeverFromItsTeardown) {
    const std::string vigil = store->addCalendar("Vigil", "#22aa44");
    store->addEvent(vigil, vevent("watch", "Watch", "20300612T160000Z", "20300612T163000Z"));
    client = newStoreClient();
    auto run = std::make_unique<EdsCalendarRun>(client, "Vigil");
    ASSERT_TRUE(run->waitForUpcoming({{"Watch", edsAt(16)}}));

    testing_support::ServiceStartWatch starts(
        store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
    store->stopServices({"Sources5"});
    ASSERT_TRUE(processEventsUntil([&] { return store->isRunning(EdsTestStore::registryName); }, edsStoreDeadlineMs));
    ASSERT_TRUE(run->waitForUpcoming({{"Watch", edsAt(16)}})) << starts.describe();

    EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(starts));

    // The registry cannot be started now: each attempt fails, and the next comes after a longer pause. The
    // day read stays on show meanwhile.
    testing_support::ServiceStartWatch retries(
        store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
    store->withdrawServices({"Sources5"});
    ASSERT_TRUE(processEventsUntil([&] { return client->unavailableDetail().has_value(); }, edsStoreDeadlineMs));
    EXPECT_EQ(run->upcoming(), (std::vector<std::pair<std::string, Date>>{{"Watch", edsAt(16)}}));
    EXPECT_TRUE(attemptsComeWithGrowingPauses(retries, EdsTestStore::registryName));
    store->offerServices();
    EXPECT_TRUE(processEventsUntil([&] { return !client->unavailableDetail() && !client->eventsRead({vigil}).reading; },
                                   edsStoreDeadlineMs));
    EXPECT_TRUE(run->waitForUpcoming({{"Watch", edsAt(16)}}));
    EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(retries));

    // Away again, and the client let go of meanwhile: nothing of its teardown starts the registry.
    store->withdrawServices({"Sources5"});
    ASSERT_TRUE(processEventsUntil([&] { return client->unavailableDetail().has_value(); }, edsStoreDeadlineMs));
    testing_support::ServiceStartWatch teardown(
        store->busAddress(), {EdsTestStore::registryName, EdsTestStore::factoryName}, sharedConnectionName());
    run.reset();
    client.reset();
    ASSERT_TRUE(askedAfterAll(teardown));
    EXPECT_TRUE(onlyTheClientsRequestsStartedTheStore(teardown));
    store->offerServices();
}

// The calendar factory ends each time the client opens a calendar, before it answers, and someone else starts
// it again at once: the calendar is opened again after a pause that grows with each end, reads as unreadable
// from its third end on, each end and pause is one line of the log, and once the factory stays the calendar
// is read again by itself.
TEST_F(EdsCalendarStoreClientTest, OpensACalendarWhoseFactoryEndsAtEachOpeningAfterGrowingPausesUntilItStays) {
    const std::string flaky = store->addCalendar("Flaky", "#aa2266");
    store->addEvent(flaky, vevent("pulse", "Pulse", "20300612T170000Z", "20300612T173000Z"));
    client = newStoreClient();
    EdsCalendarRun run(client, "Flaky");
    ASSERT_TRUE(run.waitForUpcoming({{"Pulse", edsAt(17)}}));

    testing_support::LogCapture log;
    // The factory ends as it hears the calendar's first three openings: a view read whole would count the
    // ends in a row anew.
    std::atomic<int> openingsToEnd = 3;
    testing_support::ServiceStartWatch openings(
        store->busAddress(), {EdsTestStore::factoryName}, sharedConnectionName(), {"OpenCalendar"},
        [&](const std::string&, const std::string& calendarID) {
            if (calendarID != flaky || openingsToEnd.fetch_sub(1) <= 0) return;
            for (const pid_t process : store->busStartedProcesses({"Calendar"})) {
                kill(process, SIGKILL);
            }
        });
    const auto failures = [&] { return client->eventsRead({flaky}).failures; };
    // Ended while read, then by the hook at each of the next three openings; the fourth is let be. Each time
    // someone else starts it again as soon as it has left the bus.
    store->stopServices({"Calendar"});
    store->startService(EdsTestStore::factoryName);
    std::vector<std::chrono::steady_clock::time_point> opened;
    for (std::size_t opening = 1; opening <= 4; ++opening) {
        ASSERT_TRUE(processEventsUntil([&] { return openings.calls("OpenCalendar", flaky).size() >= opening; },
                                       edsStoreDeadlineMs))
            << opening;
        opened.push_back(openings.calls("OpenCalendar", flaky)[opening - 1]);
        if (opening == 4) break;
        ASSERT_TRUE(processEventsUntil([&] { return openings.departures(EdsTestStore::factoryName) > opening; },
                                       edsStoreDeadlineMs))
            << opening;
        store->startService(EdsTestStore::factoryName);
        // Its third end: it reads so.
        if (opening == 2) {
            ASSERT_TRUE(processEventsUntil([&] { return !failures().empty(); }, edsStoreDeadlineMs));
            EXPECT_EQ(failures().front().second, "the calendar service keeps stopping");
            EXPECT_EQ(run.source->hub().sourceState().value(), CalendarHub::SourceState::unreadable);
        }
    }
    // Two, four and eight seconds after the second, third and fourth ends.
    EXPECT_GE(opened[1] - opened[0], std::chrono::seconds(2));
    EXPECT_GE(opened[2] - opened[1], std::chrono::seconds(4));
    EXPECT_GE(opened[3] - opened[2], std::chrono::seconds(8));

    EXPECT_TRUE(processEventsUntil([&] { return failures().empty(); }, edsStoreDeadlineMs));
    EXPECT_TRUE(run.waitForUpcoming({{"Pulse", edsAt(17)}}));
    EXPECT_EQ(run.source->hub().sourceState().value(), CalendarHub::SourceState::active);
    EXPECT_EQ(pausesLogged(log, flaky), (std::vector<std::string>{"1 s", "2 s", "4 s", "8 s"}));
    store->retireCalendar(flaky);
}

}  // namespace
}  // namespace nimbrel
