// The scenario keys of the calendar store and the clock, the values they refuse, and how the store's
// client and the session's clock follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "core/calendar/EarliestOccurrences.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedWallClock.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/JoinedEventLists.h"

namespace nimbrel {
namespace {

// 2024-06-12 08:00:00 UTC as seconds since the reference date.
constexpr double juneTwelfthEightUTC = 739'872'000;

// Applies one scenario set, given as JSON text, in a single update and returns the sections that
// changed, so a test can check both the list and the new state.
std::vector<SimulatedSection> applied(SimulatedSystem& system, const char* set) {
    return system.update(
        [set](SimulatedSystemState& state) { SimulatedStateKeys::apply(nlohmann::json::parse(set), state); });
}

TEST(SimulatedCalendarKeys, SetTheWholeStoreAsOneCalendarChange) {
    SimulatedSystem system;
    const auto changed = applied(system, R"({
        "calendars": [{"id": "work", "title": "Work", "account": " Office ", "color": "#FF8000"},
                      {"id": "holidays", "title": "Holidays", "writable": false, "color": null}],
        "defaultCalendar": "holidays",
        "calendarEvents": [
          {"id": "standup", "title": "Stand-up", "start": "2024-06-12T08:00Z", "end": "2024-06-12T08:15:30Z",
           "calendar": "work", "url": "https://meet.example.com/a", "location": "Room 1", "notes": "daily",
           "repeatEvery": 86400, "repeatCount": 5},
          {"start": "2024-06-12T10:00+02:00", "end": "2024-06-13T10:00+02:00", "allDay": true,
           "calendar": "holidays"}],
        "calendarService": false, "calendarAccess": "notDetermined", "calendarSaveFails": true,
        "calendarLatency": 2.5})");

    EXPECT_EQ(changed, std::vector{SimulatedSection::calendar});
    const SimulatedCalendarState& calendar = system.state().calendar;
    // The account keeps its surrounding spaces, and #FF8000 becomes the bytes 255, 128 and 0. The
    // second calendar leaves out the account and has a null color, so both stay at their defaults,
    // and writable false equals the default of allowsContentModifications.
    EXPECT_EQ(calendar.calendars, (std::vector<CalendarStoreCalendar>{{.id = "work",
                                                                       .title = "Work",
                                                                       .sourceTitle = " Office ",
                                                                       .color = RGBAColor::bytes(255, 128, 0),
                                                                       .allowsContentModifications = true},
                                                                      {.id = "holidays", .title = "Holidays"}}));
    EXPECT_EQ(calendar.defaultCalendarID, "holidays");
    ASSERT_EQ(calendar.events.size(), 2u);
    // The end time 08:15:30 is 15 * 60 + 30 = 930 seconds after the start.
    EXPECT_EQ(calendar.events[0], (SimulatedCalendarEvent{.event = {.eventIdentifier = "standup",
                                                                    .title = "Stand-up",
                                                                    .startDate = {juneTwelfthEightUTC},
                                                                    .endDate = {juneTwelfthEightUTC + 930},
                                                                    .url = "https://meet.example.com/a",
                                                                    .location = "Room 1",
                                                                    .notes = "daily",
                                                                    .calendarID = "work"},
                                                          .repeatIntervalSeconds = 86'400,
                                                          .repeatCount = 5}));
    // "+02:00" is two hours ahead of UTC; no identifier and no title stay absent.
    EXPECT_EQ(calendar.events[1].event.startDate.secondsSinceReferenceDate, juneTwelfthEightUTC);
    EXPECT_TRUE(calendar.events[1].event.isAllDay);
    EXPECT_FALSE(calendar.events[1].event.eventIdentifier);
    EXPECT_FALSE(calendar.events[1].event.title);
    EXPECT_FALSE(calendar.serviceAvailable);
    EXPECT_EQ(calendar.access, SimulatedCalendarState::Access::notDetermined);
    EXPECT_TRUE(calendar.saveFails);
    EXPECT_EQ(calendar.latencySeconds, 2.5);

    // An empty array clears the events and null clears the default calendar; leaving the keys out
    // would not have removed either.
    applied(system, R"({"calendarEvents": [], "defaultCalendar": null})");
    EXPECT_TRUE(system.state().calendar.events.empty());
    EXPECT_FALSE(system.state().calendar.defaultCalendarID);
}

TEST(SimulatedCalendarKeys, ClockAndZoneChangesAreCountedOnTheSession) {
    SimulatedSystem system;
    // The offset -00:30 puts this moment at 08:29:58 UTC. The clock and the zone key both land in
    // the session section, which is listed once.
    EXPECT_EQ(applied(system, R"({"clock": "2024-06-12T07:59:58-00:30", "timeZoneChange": true})"),
              std::vector{SimulatedSection::session});
    applied(system, R"({"clock": "2024-06-12T08:00Z"})");
    // Two sets of the clock count as two changes even though clockSetTo keeps just the later one;
    // the zone change came once.
    EXPECT_EQ(system.state().session.clockChangeCount, 2u);
    EXPECT_EQ(system.state().session.timeZoneChangeCount, 1u);
    EXPECT_EQ(system.state().session.clockSetTo, Date{juneTwelfthEightUTC});

    // Without an offset the time is the machine zone's local time.
    applied(system, R"({"clock": "2024-06-12T10:30"})");
    // ICU builds a calendar in the host's own zone, so the expected moment does not depend on
    // where the test runs. status must start as U_ZERO_ERROR, because ICU calls return at once
    // when it already holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> local(
        icu::Calendar::createInstance(icu::TimeZone::detectHostTimeZone(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(system.state().session.clockSetTo, testing_support::localDate(*local, 2024, 6, 12, 10, 30));
}

TEST(SimulatedCalendarKeys, RefuseValuesOfTheWrongKind) {
    // Besides plain type errors, the list covers a missing id, a misspelt key, a three-digit
    // color, an event without a calendar, an end before its start, a date without a time, 1001
    // repeats, 61 seconds of latency, a day or hour that does not exist, and an offset with a
    // one-digit hour.
    for (const char* set : {
             R"({"calendarService": 1})",
             R"({"calendarAccess": "restricted"})",
             R"({"calendars": {"id": "work"}})",
             R"({"calendars": [{"title": "Work"}]})",
             R"({"calendars": [{"id": "work", "title": "Work", "colour": "#FF8000"}]})",
             R"({"calendars": [{"id": "work", "title": "Work", "color": "#F80"}]})",
             R"({"defaultCalendar": 3})",
             R"({"calendarEvents": [{"start": "2024-06-12T08:00Z", "end": "2024-06-12T09:00Z"}]})",
             R"({"calendarEvents": [{"start": "2024-06-12T09:00Z", "end": "2024-06-12T08:00Z", "calendar": "w"}]})",
             R"({"calendarEvents": [{"start": "2024-06-12", "end": "2024-06-12T09:00Z", "calendar": "w"}]})",
             R"({"calendarEvents": [{"start": "2024-06-12T08:00Z", "end": "2024-06-12T09:00Z", "calendar": "w",
                 "repeatEvery": 0}]})",
             R"({"calendarEvents": [{"start": "2024-06-12T08:00Z", "end": "2024-06-12T09:00Z", "calendar": "w",
                 "repeatEvery": 60, "repeatCount": 1001}]})",
             R"({"calendarSaveFails": "yes"})",
             R"({"calendarLatency": -1})",
             R"({"calendarLatency": 61})",
             R"({"clock": "2024-02-30T08:00Z"})",
             R"({"clock": "2024-06-12T24:00Z"})",
             R"({"clock": "2024-06-12T08:00+2:00"})",
             R"({"clock": "2024-06-12T08:00Zulu"})",
             R"({"clock": 739872000})",
             R"({"timeZoneChange": false})",
         }) {
        SimulatedSystemState state;
        EXPECT_THROW(SimulatedStateKeys::apply(nlohmann::json::parse(set), state), SimulatedScenarioError) << set;
    }
}

// Holds a client over a store with one writable calendar, two seconds of latency and access not
// yet decided. Time and the executor are manual, so a test decides when delayed work falls due and
// when it runs.
class SimulatedCalendarLatencyTest : public testing::Test {
protected:
    SimulatedCalendarLatencyTest() {
        system.update([](SimulatedSystemState& state) {
            state.calendar.calendars = {{.id = "work", .title = "Work", .allowsContentModifications = true}};
            state.calendar.latencySeconds = 2;
            state.calendar.access = SimulatedCalendarState::Access::notDetermined;
        });
        client = std::make_unique<SimulatedCalendarStoreClient>(system, executor, time);
        observation = client->observeChanges([this] { ++notices; });
    }
    // Asks for a window from 0 to 1e10 seconds since the reference date, far wider than the test
    // events need, and reads from 0. The result comes in lists, which are joined into one.
    std::vector<CalendarStoreEvent> held() {
        return testing_support::joined(client->followEvents({0}, {1e10}, {0}, {"work"}));
    }
    // Drains the executor after the edit, so work queued by the change has run by the time this
    // returns, though the latency may still hold the event back.
    void addEvent(const char* id) {
        system.update([id](SimulatedSystemState& state) {
            state.calendar.events.push_back({.event = {.eventIdentifier = id,
                                                       .startDate = {juneTwelfthEightUTC},
                                                       .endDate = {juneTwelfthEightUTC + 60},
                                                       .calendarID = "work"}});
        });
        executor->runUntilIdle();
    }
    // Time moves first and the executor runs second; the other way round, work falling due in this
    // step would still be waiting. seconds must be a value that Duration::fromSeconds accepts, as
    // its result is dereferenced directly.
    void advance(double seconds) {
        time.advance(*Duration::fromSeconds(seconds));
        executor->runUntilIdle();
    }

    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    ManualTimeSource time;
    std::unique_ptr<SimulatedCalendarStoreClient> client;
    int notices = 0;
    // Declared last and so destroyed first, ending the observation while the client and notices
    // still exist.
    Subscription observation;
};

TEST_F(SimulatedCalendarLatencyTest, ChangesAndTheAccessAnswerArriveAfterTheLatencyTogether) {
    std::vector<bool> answers;
    client->requestAccess([&](bool granted) { answers.push_back(granted); });
    addEvent("first");
    advance(1);
    // The second event is added one second into the two-second wait that began with the first.
    // Both are expected once two seconds have passed, so a change made during a wait joins it and
    // does not start its own.
    addEvent("second");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client->access(), CalendarStoreClient::Access::notDetermined);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(notices, 0);

    advance(1);
    EXPECT_EQ(answers, std::vector{true});
    EXPECT_EQ(held().size(), 2u);
    EXPECT_EQ(notices, 1);

    // The program's own save is held at once; the store's notice of it follows later.
    const ValidatedCalendarDraft draft{.title = "Retro",
                                       .startDate = {juneTwelfthEightUTC},
                                       .endDate = {juneTwelfthEightUTC + 60}};
    std::optional<CalendarStoreClient::SaveResult> saved;
    client->save(draft, "work", [&](CalendarStoreClient::SaveResult result) { saved = std::move(result); });
    // The count is read before the executor runs, which shows that save adds the event without
    // waiting for the latency or the queue: two from the store and the saved one.
    EXPECT_EQ(held().size(), 3u);
    executor->runUntilIdle();
    // Checking saved first keeps an empty optional from being dereferenced, and the variant must
    // hold the stored event, not another outcome.
    ASSERT_TRUE(saved && std::holds_alternative<CalendarStoreEvent>(*saved));
}

// 20,000 events repeating a thousand times each within the window give the window's bound of occurrences,
// the first of them, never all twenty million.
TEST_F(SimulatedCalendarLatencyTest, ReadsAtMostTheWindowsBoundOfOccurrences) {
    system.update([](SimulatedSystemState& state) {
        state.calendar.latencySeconds = 0;
        for (int index = 0; index < 20'000; ++index) {
            // Each event repeats every millisecond for 0.999 seconds and the next begins one
            // second after it, so occurrences come in order of index. Starts before +10 belong to
            // indexes 0 to 9, ten times 1000 or 10,000 in all.
            state.calendar.events.push_back({.event = {.startDate = {juneTwelfthEightUTC + index},
                                                       .endDate = {juneTwelfthEightUTC + index + 1},
                                                       .calendarID = "work"},
                                             .repeatIntervalSeconds = 0.001,
                                             .repeatCount = 1000});
        }
    });
    executor->runUntilIdle();
    const std::vector<CalendarStoreEvent> read = held();
    ASSERT_EQ(read.size(), EarliestOccurrences::maximumPerWindow);
    EXPECT_TRUE(std::all_of(read.begin(), read.end(), [](const CalendarStoreEvent& event) {
        return event.startDate.secondsSinceReferenceDate < juneTwelfthEightUTC + 10;
    }));
}

// An event repeating every minute all day gives, read late in the day, its occurrences from then: the
// bound of one event's occurrences counts from the moment read from, not from its first.
TEST_F(SimulatedCalendarLatencyTest, CountsAnEventsOccurrencesFromTheMomentReadFrom) {
    system.update([](SimulatedSystemState& state) {
        state.calendar.latencySeconds = 0;
        // Set in the state directly: 3 * 24 * 60 is 4320 repeats, while the scenario key refuses
        // 1001.
        state.calendar.events.push_back(
            {.event = {.startDate = {juneTwelfthEightUTC}, .endDate = {juneTwelfthEightUTC + 30}, .calendarID = "work"},
             .repeatIntervalSeconds = 60,
             .repeatCount = 3 * 24 * 60});
    });
    executor->runUntilIdle();
    // Twenty hours are 1200 minutes, so the read begins exactly on repeat 1200, counted from 0,
    // with 3120 left. A bound of 1000 counted from the first occurrence would end at minute 999
    // and give nothing from here on.
    const double late = juneTwelfthEightUTC + 20 * 3600;
    const std::vector<CalendarStoreEvent> read =
        testing_support::joined(client->followEvents({0}, {1e10}, {late}, {"work"}));
    ASSERT_EQ(read.size(), EarliestOccurrences::maximumPerEvent);
    EXPECT_EQ(read.front().startDate.secondsSinceReferenceDate, late);
    // The first at late and the last 999 minutes after it make 1000 occurrences, which the
    // per-event bound must equal.
    EXPECT_EQ(read.back().startDate.secondsSinceReferenceDate, late + 999 * 60);
}

TEST(SimulatedWallClockTest, RunsOnFromTheTimeTheClockWasSetTo) {
    SimulatedSystem system;
    const auto executor = std::make_shared<ManualExecutor>();
    const auto machine = std::make_shared<ManualWallClock>();
    machine->set(*WallInstant::fromSecondsSinceReferenceDate(1000));
    const SimulatedWallClock clock(system, executor, machine);
    // Until a scenario sets the clock, the machine's time is passed through unchanged.
    EXPECT_EQ(clock.now().secondsSinceReferenceDate(), 1000);

    applied(system, R"({"clock": "2024-06-12T08:00Z"})");
    executor->runUntilIdle();
    EXPECT_EQ(clock.now().secondsSinceReferenceDate(), juneTwelfthEightUTC);
    // The machine moves from 1000 to 1090, and those 90 seconds are added to the time the scenario
    // set.
    machine->set(*WallInstant::fromSecondsSinceReferenceDate(1090));
    EXPECT_EQ(clock.now().secondsSinceReferenceDate(), juneTwelfthEightUTC + 90);
}

}  // namespace
}  // namespace nimbrel
