// The calendar source on a hand-driven clock over the simulated calendar store: what it publishes, when
// it announces, what it creates, and when the hourly chime sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/calendar/CalendarSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"
#include "platform/simulated/SimulatedSystemClockClient.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/ListSharingStoreClient.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel {
namespace {

using testing_support::localDate;
using testing_support::zonedCalendar;
using State = CalendarHub::SourceState;

const std::string calendarZone = "Europe/Berlin";

CalendarStoreEvent storeEvent(std::string id, Date start, double length, std::string calendar = "work") {
    return {.eventIdentifier = std::move(id),
            .title = "Meeting",
            .startDate = start,
            .endDate = Date{start.secondsSinceReferenceDate + length},
            .calendarID = std::move(calendar)};
}

// The simulated store, answered as the desktop's store answers (ListSharingStoreClient), each calendar
// read whole unless the test says it is still being read or failed, or read offline.
class ReadStatesStoreClient final : public testing_support::ListSharingStoreClient {
public:
    using ListSharingStoreClient::ListSharingStoreClient;

    EventsRead eventsRead(const std::vector<std::string>& calendarIDs) const override {
        EventsRead read;
        for (const std::string& id : calendarIDs) {
            if (offline.contains(id)) read.offline.push_back(id);
            const auto found = unread.find(id);
            if (found == unread.end()) continue;
            if (found->second) {
                read.failures.emplace_back(id, *found->second);
            } else {
                read.reading = true;
            }
        }
        return read;
    }

    // The calendars not read whole: each one still being read (none) or failed, with why.
    std::map<std::string, std::optional<std::string>> unread;
    // The calendars read from the store's last copy of their server's.
    std::set<std::string> offline;
};

// What a calendar view reads of the hub.
struct HubShows {
    State state;
    CalendarContentList upcoming;
    std::optional<CalendarContent> next;
    CalendarsMissing missing;

    bool operator==(const HubShows&) const = default;
};

HubShows shownBy(const CalendarHub& hub) {
    return {hub.sourceState().value(), hub.upcoming().value(), hub.next().value(), hub.missing()};
}

void PrintTo(const HubShows& shows, std::ostream* out) {
    *out << "state " << static_cast<int>(shows.state) << ", next "
         << (shows.next ? shows.next->eventIdentifier.value_or("?") : "none") << ", upcoming";
    for (const CalendarContent& event : shows.upcoming)
        *out << " " << event.eventIdentifier.value_or("?") << "/" << event.calendarColorHex.value_or("-");
    *out << ", missing " << shows.missing.unread.value_or("") << shows.missing.loading.value_or("")
         << shows.missing.offline.value_or("");
}

// Gathers what the source yields.
Task collectCalendarPeeks(std::shared_ptr<SourceEventStream::Stream> stream, std::vector<HUDEvent>* into) {
    while (auto event = co_await stream->next()) {
        into->push_back(std::move(*event));
    }
}

class CalendarSourceTest : public ::testing::Test {
protected:
    CalendarSourceTest() {
        system.update([](SimulatedSystemState& state) {
            state.calendar.calendars = {
                {.id = "work", .title = "Work", .color = RGBAColor{1, 0.5, 0, 1}, .allowsContentModifications = true},
                {.id = "holidays", .title = "Holidays", .allowsContentModifications = false},
            };
        });
        setWallClock(localDate(*berlin, 2024, 6, 12, 9));
    }
    // Stopping closes the stream, so the collector finishes and lets its frame go.
    ~CalendarSourceTest() override {
        source->stop();
        executor->runUntilIdle();
    }

    void setWallClock(Date date) {
        wallClock.set(*WallInstant::fromSecondsSinceReferenceDate(date.secondsSinceReferenceDate));
    }
    Date wallNow() const { return Date{wallClock.now().secondsSinceReferenceDate()}; }
    // Moves both clocks on together, a quarter second at a time, and runs what comes due.
    void advance(double seconds) {
        for (double left = seconds; left > 0; left -= 0.25) {
            const double step = std::min(left, 0.25);
            setWallClock(Date{wallNow().secondsSinceReferenceDate + step});
            time.advance(*Duration::fromSeconds(step));
            executor->runUntilIdle();
        }
    }
    void addEvents(std::vector<SimulatedCalendarEvent> events) {
        system.update([&](SimulatedSystemState& state) {
            state.calendar.events.insert(state.calendar.events.end(), events.begin(), events.end());
        });
        executor->runUntilIdle();
    }
    // Creates an event and runs the turns until the source answers.
    CalendarSource::CreationResult create(const CalendarDraft& draft) {
        std::optional<CalendarSource::CreationResult> result;
        source->createEvent(draft, [&](CalendarSource::CreationResult answered) { result = std::move(answered); });
        executor->runUntilIdle();
        EXPECT_TRUE(result.has_value());
        return result.value_or(CalendarMutationError::saveFailed);
    }
    // The identifiers of the events the hub shows, in order.
    std::vector<std::string> shownToday() const {
        std::vector<std::string> ids;
        for (const CalendarContent& event : source->hub().upcoming().value())
            ids.push_back(event.eventIdentifier.value_or(""));
        return ids;
    }
    // A calendar of many occurrences tomorrow, whose day the started source reads a slice a turn, with "ferry"
    // and "walk" today and "chess" tomorrow: once the day is shown, ferry is removed and chess moved into the
    // day, and the first slice of the day with them is read.
    void changeACrowdedDayWhileItIsRead() {
        std::vector<SimulatedCalendarEvent> events;
        for (std::size_t index = 0; index < 2 * CalendarSource::readingSlice; ++index) {
            events.push_back(
                {.event = storeEvent("crowd-" + std::to_string(index),
                                     localDate(*berlin, 2024, 6, 13, 10, 0, static_cast<double>(index)), 30)});
        }
        events.push_back({.event = storeEvent("ferry", localDate(*berlin, 2024, 6, 12, 11), 1800)});
        events.push_back({.event = storeEvent("walk", localDate(*berlin, 2024, 6, 12, 12), 1800)});
        events.push_back({.event = storeEvent("chess", localDate(*berlin, 2024, 6, 13, 9), 1800)});
        addEvents(std::move(events));
        source->start();
        executor->runUntilIdle();
        ASSERT_EQ(shownToday(), (std::vector<std::string>{"ferry", "walk"}));

        system.update([&](SimulatedSystemState& state) {
            std::erase_if(state.calendar.events,
                          [](const auto& held) { return held.event.eventIdentifier == "ferry"; });
            for (SimulatedCalendarEvent& held : state.calendar.events) {
                if (held.event.eventIdentifier == "chess") {
                    held.event.startDate = localDate(*berlin, 2024, 6, 12, 10, 30);
                }
            }
        });
        // The store's notice of the change: the day with it is read, its first slice in this turn.
        ASSERT_TRUE(executor->runOne());
        ASSERT_GT(executor->pendingCount(), 0U);
    }
    std::vector<HUDEvent> received() {
        executor->runUntilIdle();
        return std::exchange(yielded, {});
    }
    // What a source of its own shows once it has read the store with the calendars `excluded`: the store
    // read anew, nothing taken from an earlier reading.
    HubShows shownAnew(const std::set<std::string>& excluded) {
        auto anew = std::make_shared<ReadStatesStoreClient>(
            std::make_shared<SimulatedCalendarStoreClient>(system, executor, time));
        anew->unread = store->unread;
        anew->offline = store->offline;
        testing_support::RecordingSoundCueClient quiet;
        const std::shared_ptr<CalendarSource> reader =
            CalendarSource::create(time, wallClock, *executor,
                                   {.store = anew,
                                    .wake = std::make_shared<testing_support::FakeSleepWakeClient>(),
                                    .clock = std::make_shared<SimulatedSystemClockClient>(system, executor),
                                    .sounds = std::make_shared<SystemSoundService>(quiet)},
                                   [] { return zonedCalendar(calendarZone); });
        reader->updateSettings(8, 5, excluded);
        reader->start();
        executor->runUntilIdle();
        HubShows shown = shownBy(reader->hub());
        reader->stop();
        executor->runUntilIdle();
        return shown;
    }

    std::unique_ptr<icu::Calendar> berlin = zonedCalendar(calendarZone);
    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    ManualTimeSource time;
    ManualWallClock wallClock;
    std::shared_ptr<testing_support::FakeSleepWakeClient> wake =
        std::make_shared<testing_support::FakeSleepWakeClient>();
    std::shared_ptr<testing_support::RecordingSoundCueClient> sounds =
        std::make_shared<testing_support::RecordingSoundCueClient>();
    std::shared_ptr<SystemSoundService> cuePlayer = std::make_shared<SystemSoundService>(*sounds);
    int chimes = 0;
    int calendarsMade = 0;
    std::shared_ptr<ReadStatesStoreClient> store =
        std::make_shared<ReadStatesStoreClient>(std::make_shared<SimulatedCalendarStoreClient>(system, executor, time));
    std::shared_ptr<CalendarSource> source = CalendarSource::create(
        time, wallClock, *executor,
        {.store = store,
         .wake = wake,
         .clock = std::make_shared<SimulatedSystemClockClient>(system, executor),
         .sounds = cuePlayer},
        [this] {
            ++calendarsMade;
            return zonedCalendar(calendarZone);
        },
        [this] { ++chimes; });
    std::vector<HUDEvent> yielded;
    TaskHandle collector = spawn(collectCalendarPeeks(source->events(), &yielded));
};

TEST_F(CalendarSourceTest, PublishesTheDayAndFollowsStoreChanges) {
    CalendarStoreEvent allDay = storeEvent("holiday", localDate(*berlin, 2024, 6, 12), 86'400, "holidays");
    allDay.isAllDay = true;
    addEvents({{.event = storeEvent("standup", localDate(*berlin, 2024, 6, 12, 10), 900)},
               {.event = allDay},
               {.event = storeEvent("tomorrow", localDate(*berlin, 2024, 6, 13, 2), 900)},
               {.event = storeEvent("later", localDate(*berlin, 2024, 6, 14, 10), 900)}});
    source->start();
    EXPECT_EQ(source->hub().sourceState().value(), State::active);
    ASSERT_EQ(source->hub().upcoming().value().size(), 2u);
    EXPECT_EQ(source->hub().upcoming().value()[0].eventIdentifier, "holiday");
    ASSERT_TRUE(source->hub().next().value());
    EXPECT_EQ(source->hub().next().value()->eventIdentifier, "standup");
    EXPECT_EQ(source->hub().next().value()->calendarColorHex, "#FF8000");
    EXPECT_EQ(source->hub().next().value()->calendarName, "Work");
    ASSERT_EQ(source->hub().calendarDescriptors().value().size(), 2u);
    EXPECT_EQ(source->hub().calendarDescriptors().value()[0].title, "Holidays");

    // A change in the store reaches the hub through its change notice.
    system.update([&](SimulatedSystemState& state) {
        state.calendar.events[0].event.title = "Stand-up (moved)";
        state.calendar.events[0].event.startDate = localDate(*berlin, 2024, 6, 12, 11);
    });
    executor->runUntilIdle();
    EXPECT_EQ(source->hub().next().value()->title, "Stand-up (moved)");

    source->updateSettings(8, 5, {"work"});
    EXPECT_EQ(source->hub().next().value(), std::nullopt);

    source->stop();
    EXPECT_EQ(source->hub().sourceState().value(), State::disabled);
    EXPECT_TRUE(source->hub().upcoming().value().empty());
    EXPECT_TRUE(source->hub().calendarDescriptors().value().empty());
}

// Making a calendar loads the locale's calendar and zone data: a store with nothing to read makes none.
// A store of many occurrences is read a slice at a time, one turn of the main loop each, and published
// once all are: the day shown never holds part of them. A reload asked meanwhile drops the turns of the
// reading under way and takes what it projected: it projects only the rest.
TEST_F(CalendarSourceTest, ReadsManyOccurrencesASliceATurnAndPublishesThemWhole) {
    const std::size_t count = 2 * CalendarSource::readingSlice + 5;
    std::vector<SimulatedCalendarEvent> events;
    for (std::size_t index = 0; index < count; ++index) {
        events.push_back(
            {.event = storeEvent("busy-" + std::to_string(index),
                                 localDate(*berlin, 2024, 6, 12, 10, 0, static_cast<double>(index)), 600)});
    }
    addEvents(std::move(events));
    source->start();
    EXPECT_EQ(source->hub().sourceState().value(), State::loading);
    EXPECT_TRUE(source->hub().upcoming().value().empty());
    ASSERT_TRUE(executor->runOne());
    EXPECT_TRUE(source->hub().upcoming().value().empty());
    source->reload();
    EXPECT_EQ(source->hub().upcoming().value().size(), count);
    ASSERT_EQ(executor->pendingCount(), 1u);
    executor->runUntilIdle();
    EXPECT_EQ(source->hub().upcoming().value().size(), count);
    EXPECT_EQ(source->hub().sourceState().value(), State::active);
    ASSERT_TRUE(source->hub().next().value());
    EXPECT_EQ(source->hub().next().value()->eventIdentifier, "busy-0");
}

// Each calendar stands for itself: the calendars read are shown while another is still being read or
// failed, which the hub names; the last whole read of a calendar stands in while the store reads it again
// (what it holds meanwhile may be a part); a calendar with no whole read of the days is loading, never
// clear, and the day a new day starts with is read anew.
TEST_F(CalendarSourceTest, ShowsTheCalendarsReadWhileAnotherIsReadOrFails) {
    addEvents({{.event = storeEvent("standup", localDate(*berlin, 2024, 6, 12, 10), 900)},
               {.event = storeEvent("fair", localDate(*berlin, 2024, 6, 12, 11), 900, "holidays")},
               {.event = storeEvent("parade", localDate(*berlin, 2024, 6, 12, 12), 900, "holidays")}});
    const auto shown = [&] {
        std::vector<std::string> ids;
        for (const CalendarContent& event : source->hub().upcoming().value()) {
            ids.push_back(event.eventIdentifier.value_or(""));
        }
        return ids;
    };
    const CalendarHub& hub = source->hub();
    store->unread["holidays"] = std::nullopt;
    source->start();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_EQ(shown(), std::vector<std::string>{"standup"}) << "a part of Holidays is never shown";
    EXPECT_EQ(hub.loadingCalendars().value(), "Holidays");
    EXPECT_EQ(hub.readFailure().value(), std::nullopt);

    store->unread["holidays"] = "the calendar service did not answer";
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::unreadable);
    EXPECT_EQ(shown(), std::vector<std::string>{"standup"});
    EXPECT_EQ(hub.readFailure().value(), "Holidays: the calendar service did not answer");
    EXPECT_EQ(hub.loadingCalendars().value(), std::nullopt);

    store->unread.clear();
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_EQ(shown(), (std::vector<std::string>{"standup", "fair", "parade"}));
    EXPECT_EQ(hub.readFailure().value(), std::nullopt);

    // Read again (its backend restarts) with part of it held: its last whole read stands in.
    store->unread["holidays"] = std::nullopt;
    system.update([](SimulatedSystemState& state) {
        std::erase_if(state.calendar.events, [](const auto& held) { return held.event.eventIdentifier == "parade"; });
    });
    executor->runUntilIdle();
    EXPECT_EQ(shown(), (std::vector<std::string>{"standup", "fair", "parade"}));
    EXPECT_EQ(hub.loadingCalendars().value(), std::nullopt);

    // A new day, being read: no whole read of it yet. Then Work is read, with no event on it.
    store->unread["work"] = std::nullopt;
    setWallClock(localDate(*berlin, 2024, 6, 13, 9));
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::loading);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(hub.loadingCalendars().value(), "Work and 1 more");
    store->unread.erase("work");
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::loading);
    EXPECT_EQ(hub.loadingCalendars().value(), "Holidays");
}

// A calendar of many occurrences, its day read a slice a turn: an event moved into the day and one removed
// from it are known once the store hands on the calendar read whole with them, though that day is not yet
// published. The store then reads the calendar again (its backend restarts, or its view is made anew): the
// read that stands in for it meanwhile is the one with them, so neither the removed event nor the moved
// one's old time comes back.
TEST_F(CalendarSourceTest, WhatStandsInForACalendarReadAgainHoldsItsChangesKnownBefore) {
    ASSERT_NO_FATAL_FAILURE(changeACrowdedDayWhileItIsRead());
    store->unread["work"] = std::nullopt;
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(shownToday(), (std::vector<std::string>{"chess", "walk"}));
    ASSERT_TRUE(source->hub().next().value());
    EXPECT_EQ(source->hub().next().value()->eventIdentifier, "chess");
}

// A calendar read from the store's last copy counts as read: its events show and the hub names it offline,
// also while its last whole read stands in for it as the store reads it again, until it is read up to date.
TEST_F(CalendarSourceTest, ShowsAnOfflineCalendarsLastCopyAndNamesIt) {
    addEvents({{.event = storeEvent("fair", localDate(*berlin, 2024, 6, 12, 11), 900, "holidays")}});
    const CalendarHub& hub = source->hub();
    store->offline = {"holidays"};
    source->start();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::active);
    ASSERT_EQ(hub.upcoming().value().size(), 1u);
    EXPECT_EQ(hub.upcoming().value()[0].eventIdentifier, "fair");
    EXPECT_EQ(hub.offlineCalendars().value(), "Holidays");
    EXPECT_EQ(hub.loadingCalendars().value(), std::nullopt);
    EXPECT_EQ(hub.readFailure().value(), std::nullopt);

    // Synced again: being read, then read up to date.
    store->offline.clear();
    store->unread["holidays"] = std::nullopt;
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.upcoming().value().size(), 1u);
    EXPECT_EQ(hub.offlineCalendars().value(), "Holidays");
    store->unread.clear();
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.offlineCalendars().value(), std::nullopt);

    // An offline clear day is still named.
    store->offline = {"work", "holidays"};
    setWallClock(localDate(*berlin, 2024, 6, 12, 12));
    source->reload();
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::empty);
    EXPECT_EQ(hub.offlineCalendars().value(), "Work and 1 more");
}

// A source that reads the store again projects only the occurrences of lists it has not read before, and
// shows what a source that reads the store anew shows: with nothing changed, past an event's end, with a
// calendar's new colour and title over the same events, an event added to one calendar (the other's list
// the same), a calendar left out, one that could not be read, and on a new day.
TEST_F(CalendarSourceTest, ShowsWhatASourceReadingTheStoreAnewShows) {
    CalendarStoreEvent holiday = storeEvent("holiday", localDate(*berlin, 2024, 6, 12), 86'400, "holidays");
    holiday.isAllDay = true;
    CalendarStoreEvent call = storeEvent("call", localDate(*berlin, 2024, 6, 12, 9, 30), 1800);
    call.notes = "Join at https://meet.google.com/abc-defg-hij";
    addEvents({{.event = storeEvent("standup", localDate(*berlin, 2024, 6, 12, 9), 900)},
               {.event = holiday},
               {.event = call},
               // At the same time in both calendars.
               {.event = storeEvent("fair", localDate(*berlin, 2024, 6, 12, 11), 900, "holidays")},
               {.event = storeEvent("review", localDate(*berlin, 2024, 6, 12, 11), 900)},
               {.event = storeEvent("early", localDate(*berlin, 2024, 6, 13, 8), 900)}});
    std::set<std::string> excluded;
    const auto step = [&](const char* name, const std::function<void()>& change) {
        SCOPED_TRACE(name);
        change();
        executor->runUntilIdle();
        EXPECT_EQ(shownBy(source->hub()), shownAnew(excluded));
    };
    step("read first", [&] { source->start(); });
    step("read again, nothing changed", [&] { source->reload(); });
    step("past the standup's end", [&] {
        advance(20 * 60);
        source->reload();
    });
    step("Work's new colour and title", [&] {
        system.update([](SimulatedSystemState& state) {
            state.calendar.calendars[0].title = "Office";
            state.calendar.calendars[0].color = RGBAColor{0.2, 0.4, 1, 1};
        });
    });
    step("an event added to Holidays",
         [&] { addEvents({{.event = storeEvent("parade", localDate(*berlin, 2024, 6, 12, 12), 900, "holidays")}}); });
    step("Holidays left out", [&] {
        excluded = {"holidays"};
        source->updateSettings(8, 5, excluded);
    });
    step("Holidays back, unreadable", [&] {
        excluded.clear();
        store->unread["holidays"] = "the calendar service did not answer";
        source->updateSettings(8, 5, excluded);
    });
    step("a new day", [&] {
        store->unread.clear();
        setWallClock(localDate(*berlin, 2024, 6, 13, 7));
        source->reload();
    });
    EXPECT_EQ(source->hub().upcoming().value().size(), 1u);
}

// A store that goes away leaves the day it read on show while the hub says the calendars are unavailable,
// and that day stands in for its calendars once it is back and reads them again; a refusal takes the day
// away.
TEST_F(CalendarSourceTest, KeepsTheDayReadWhileTheStoreIsAwayButNotOnARefusal) {
    addEvents({{.event = storeEvent("standup", localDate(*berlin, 2024, 6, 12, 10), 900)},
               {.event = storeEvent("fair", localDate(*berlin, 2024, 6, 12, 11), 900, "holidays")}});
    source->start();
    const CalendarHub& hub = source->hub();
    const CalendarContentList day = hub.upcoming().value();
    ASSERT_EQ(day.size(), 2u);
    std::vector<std::size_t> shownSizes;
    const Subscription shown =
        hub.upcoming().addObserver([&](const CalendarContentList& events) { shownSizes.push_back(events.size()); });

    system.update([](SimulatedSystemState& state) { state.calendar.serviceAvailable = false; });
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::denied);
    EXPECT_EQ(hub.upcoming().value(), day);
    ASSERT_TRUE(hub.next().value());
    EXPECT_EQ(hub.next().value()->eventIdentifier, "standup");
    EXPECT_EQ(source->capabilities().state, CapabilityState::failed);

    store->unread["work"] = std::nullopt;
    system.update([](SimulatedSystemState& state) { state.calendar.serviceAvailable = true; });
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_EQ(hub.upcoming().value(), day);
    EXPECT_EQ(hub.loadingCalendars().value(), std::nullopt);
    EXPECT_TRUE(shownSizes.empty()) << "the day shown never went";

    system.update([](SimulatedSystemState& state) { state.calendar.access = SimulatedCalendarState::Access::denied; });
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::denied);
    EXPECT_TRUE(hub.upcoming().value().empty());
    EXPECT_EQ(hub.next().value(), std::nullopt);
}

// A calendar of many occurrences, its day read a slice a turn: an event moved into the day and one removed
// from it are being read when the store goes away. The day with them is the one read last, and stays on
// show while the store is away, with nothing of the day before and no peek planned from it.
TEST_F(CalendarSourceTest, KeepsTheDayBeingReadWhenTheStoreGoesAwayMidway) {
    ASSERT_NO_FATAL_FAILURE(changeACrowdedDayWhileItIsRead());
    const CalendarHub& hub = source->hub();
    system.update([](SimulatedSystemState& state) { state.calendar.serviceAvailable = false; });
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::denied);
    EXPECT_EQ(shownToday(), (std::vector<std::string>{"chess", "walk"}));
    ASSERT_TRUE(hub.next().value());
    EXPECT_EQ(hub.next().value()->eventIdentifier, "chess");
    EXPECT_EQ(source->capabilities().state, CapabilityState::failed);
    advance(86 * 60);  // 10:26, past chess's lead time
    EXPECT_TRUE(yielded.empty());

    system.update([](SimulatedSystemState& state) { state.calendar.serviceAvailable = true; });
    executor->runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_EQ(shownToday(), (std::vector<std::string>{"chess", "walk"}));
}

// Events that start and end together are shown in the order the store gives them, whichever calendars
// hold them and in whatever order those come.
TEST_F(CalendarSourceTest, ShowsEventsThatStartAndEndTogetherInTheStoresOrder) {
    const Date eleven = localDate(*berlin, 2024, 6, 12, 11);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> events;
    };
    for (const Case& test : {Case{"calendars in the order they first come", {{"a", "work"}, {"b", "holidays"}}},
                             Case{"calendars in both orders", {{"b", "holidays"}, {"a", "work"}, {"c", "holidays"}}}}) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> expected;
        system.update([&](SimulatedSystemState& state) {
            state.calendar.events.clear();
            for (const auto& [id, calendar] : test.events) {
                state.calendar.events.push_back({.event = storeEvent(id, eleven, 900, calendar)});
                expected.push_back(id);
            }
        });
        source->start();
        executor->runUntilIdle();
        std::vector<std::string> shown;
        for (const CalendarContent& event : source->hub().upcoming().value())
            shown.push_back(event.eventIdentifier.value_or(""));
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(CalendarSourceTest, ReadsNoCalendarDataWhileNoCalendarIsIncluded) {
    system.update([](SimulatedSystemState& state) { state.calendar.calendars.clear(); });
    source->start();
    EXPECT_EQ(source->hub().sourceState().value(), State::empty);
    EXPECT_EQ(calendarsMade, 0);

    system.update([](SimulatedSystemState& state) { state.calendar.calendars = {{.id = "work", .title = "Work"}}; });
    executor->runUntilIdle();
    EXPECT_GT(calendarsMade, 0);
}

TEST_F(CalendarSourceTest, AnEventAcrossMidnightStaysUntilItEnds) {
    setWallClock(localDate(*berlin, 2024, 6, 12, 23, 50));
    addEvents({{.event = storeEvent("party", localDate(*berlin, 2024, 6, 12, 23), 5400)}});
    source->start();
    EXPECT_EQ(source->hub().next().value()->eventIdentifier, "party");
    advance(20 * 60);  // 00:10, the next day: the midnight reload has run
    EXPECT_EQ(source->hub().upcoming().value().size(), 1u);
    EXPECT_EQ(source->hub().sourceState().value(), State::active);
    advance(21 * 60);  // 00:31: the event-end reload has run
    EXPECT_TRUE(source->hub().upcoming().value().empty());
    EXPECT_EQ(source->hub().next().value(), std::nullopt);
    EXPECT_EQ(source->hub().sourceState().value(), State::empty);
}

TEST_F(CalendarSourceTest, AnnouncesEachOccurrenceOnceAtItsLeadTime) {
    CalendarStoreEvent call = storeEvent("sync", localDate(*berlin, 2024, 6, 12, 9, 10), 1800);
    call.notes = "Join at https://meet.google.com/abc-defg-hij please";
    addEvents({{.event = call, .repeatIntervalSeconds = 3600, .repeatCount = 2}});
    source->start();
    EXPECT_TRUE(received().empty());
    advance(299);
    EXPECT_TRUE(received().empty());
    advance(1);
    std::vector<HUDEvent> peeks = received();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(peeks[0].semanticKey(), "calendar.next");
    EXPECT_EQ(peeks[0].priority(), HUDPriority::high);
    ASSERT_EQ(peeks[0].actions().size(), 1u);
    EXPECT_EQ(peeks[0].actions()[0].id, "calendar.join");
    EXPECT_EQ(peeks[0].actions()[0].kind, HUDActionKind::joinMeeting("https://meet.google.com/abc-defg-hij"));
    // A store change in the meantime plans again and does not announce the same occurrence twice.
    wake->wake();
    advance(600);
    EXPECT_TRUE(received().empty());
    // The second occurrence, an hour later, is announced in its turn.
    advance(3000);  // 10:05, five minutes before it
    peeks = received();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(std::get<CalendarContent>(peeks[0].content()).startDate, localDate(*berlin, 2024, 6, 12, 10, 10));
    EXPECT_TRUE(sounds->calls.empty());
}

TEST_F(CalendarSourceTest, APeekDueAtOnceLeavesTheNextOnePlanned) {
    // At 09:00 the first event is inside its lead and is announced at once; the long meeting's end is the
    // next maintenance moment, so only the peek planned by that announcement's reload brings the second.
    addEvents({{.event = storeEvent("long", localDate(*berlin, 2024, 6, 12, 9, 2), 3600)},
               {.event = storeEvent("second", localDate(*berlin, 2024, 6, 12, 9, 30), 1800)}});
    source->start();
    EXPECT_EQ(received().size(), 1u);
    advance(25 * 60);
    const std::vector<HUDEvent> peeks = received();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(std::get<CalendarContent>(peeks[0].content()).eventIdentifier, "second");
}

// A calendar still being read may hold an event earlier than any of the calendars read: while one is, an
// event is announced only once it has begun (it is happening now, whatever that calendar holds). Once all
// are read, each is announced at its lead time again.
TEST_F(CalendarSourceTest, AnnouncesOnlyAnEventThatHasBegunWhileACalendarIsStillRead) {
    addEvents({{.event = storeEvent("standup", localDate(*berlin, 2024, 6, 12, 9, 3), 900)},
               {.event = storeEvent("fair", localDate(*berlin, 2024, 6, 12, 9, 30), 900, "holidays")}});
    store->unread["holidays"] = std::nullopt;
    source->start();
    EXPECT_TRUE(received().empty()) << "Holidays may hold an event before the stand-up";
    advance(180);  // 09:03
    std::vector<HUDEvent> peeks = received();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(std::get<CalendarContent>(peeks[0].content()).eventIdentifier, "standup");

    store->unread.clear();
    source->reload();
    advance(21 * 60);  // 09:24
    EXPECT_TRUE(received().empty());
    advance(60);
    peeks = received();
    ASSERT_EQ(peeks.size(), 1u);
    EXPECT_EQ(std::get<CalendarContent>(peeks[0].content()).eventIdentifier, "fair");
}

TEST_F(CalendarSourceTest, TheEventCueWaitsForEveryGate) {
    addEvents({{.event = storeEvent("a", localDate(*berlin, 2024, 6, 12, 9, 2), 600)}});
    source->cues().setActivitySettings({.playSoundOnEvent = true});
    source->cues().setNotificationsEnabled(false);
    source->start();
    EXPECT_EQ(received().size(), 1u);
    EXPECT_TRUE(sounds->calls.empty());
    source->cues().setNotificationsEnabled(true);
    addEvents({{.event = storeEvent("b", localDate(*berlin, 2024, 6, 12, 9, 3), 600)}});
    EXPECT_EQ(received().size(), 1u);
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"play bright-bell 0.4"}));
    source->cues().stopCues();
    source->cues().previewEventCue();
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{"play bright-bell 0.4", "stop"}));
}

// The calendar's cue sounds the same from the source, its preview and the program's cue player, which
// the source plays it on: one sound at a time, whoever asks.
TEST_F(CalendarSourceTest, TheEventCueSoundsAlikeFromEveryPath) {
    addEvents({{.event = storeEvent("a", localDate(*berlin, 2024, 6, 12, 9, 2), 600)}});
    source->cues().setActivitySettings({.playSoundOnEvent = true});
    source->start();
    EXPECT_EQ(received().size(), 1u);
    source->cues().previewEventCue();
    cuePlayer->emit(SystemSoundIntent::calendarEvent);
    const std::string cue = "play bright-bell 0.4";
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{cue, "stop", cue, "stop", cue}));
    cuePlayer->play(FeedbackSoundCue::lock);
    source->cues().stopCues();
    EXPECT_EQ(sounds->calls.back(), "play lock 0.3") << "the calendar stops its own cue only";
}

TEST_F(CalendarSourceTest, CreatesEventsOnlyInWritableCalendars) {
    source->start();
    const Date ten = localDate(*berlin, 2024, 6, 12, 10);
    const CalendarDraft draft{.title = " Review ",
                              .startDate = ten,
                              .endDate = Date{ten.secondsSinceReferenceDate + 1800}};
    // The hub shows the saving until the store has answered.
    source->createEvent(draft);
    EXPECT_EQ(source->hub().mutationState().value(), CalendarMutationState::saving());
    executor->runUntilIdle();
    EXPECT_EQ(source->hub().mutationState().value(), CalendarMutationState::succeeded());
    const auto created = create(draft);
    ASSERT_TRUE(std::holds_alternative<CalendarContent>(created));
    EXPECT_EQ(std::get<CalendarContent>(created).eventIdentifier, "saved-2");
    ASSERT_EQ(source->hub().upcoming().value().size(), 2u);
    EXPECT_EQ(source->hub().upcoming().value()[1].title, "Review");

    struct Case {
        const char* name;
        std::optional<std::string> calendarID;
        CalendarMutationError expected;
    };
    const std::vector<Case> cases{
        {"a read-only calendar", "holidays", CalendarMutationError::calendarReadOnly},
        {"a calendar that is gone", "deleted", CalendarMutationError::calendarUnavailable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarDraft refused = draft;
        refused.calendarID = c.calendarID;
        const auto result = create(refused);
        ASSERT_TRUE(std::holds_alternative<CalendarMutationError>(result));
        EXPECT_EQ(std::get<CalendarMutationError>(result), c.expected);
        EXPECT_EQ(source->hub().mutationState().value(), CalendarMutationState::failed(c.expected));
    }
    system.update([](SimulatedSystemState& state) { state.calendar.saveFails = true; });
    EXPECT_EQ(std::get<CalendarMutationError>(create(draft)), CalendarMutationError::saveFailed);
    system.update([](SimulatedSystemState& state) { state.calendar.calendars[0].allowsContentModifications = false; });
    EXPECT_EQ(std::get<CalendarMutationError>(create(draft)), CalendarMutationError::noWritableCalendar);
}

TEST_F(CalendarSourceTest, TheHourlyChimeSoundsOnTimeAndFollowsClockChanges) {
    EXPECT_EQ(CalendarCuePlayer::nextHourBoundary(localDate(*berlin, 2024, 6, 12, 10), berlin.get()),
              localDate(*berlin, 2024, 6, 12, 11));
    setWallClock(localDate(*berlin, 2024, 6, 12, 9, 59, 59.6));
    source->cues().setActivitySettings({.playHourlyChime = true});
    ASSERT_EQ(source->cues().hourlyChimeBoundary(), localDate(*berlin, 2024, 6, 12, 10));
    advance(1);  // at least 1 s: wakes 0.6 s after the hour
    EXPECT_EQ(chimes, 1);
    EXPECT_EQ(source->cues().hourlyChimeBoundary(), localDate(*berlin, 2024, 6, 12, 11));

    // The clock is set an hour ahead: the chime is armed for the hour after the new time at once.
    setWallClock(localDate(*berlin, 2024, 6, 12, 11, 30));
    system.update([](SimulatedSystemState& state) { ++state.session.clockChangeCount; });
    executor->runUntilIdle();
    EXPECT_EQ(source->cues().hourlyChimeBoundary(), localDate(*berlin, 2024, 6, 12, 12));

    // A clock set back while the chime waits: it wakes at the old delay, finds itself early, and stays
    // silent and re-arms.
    setWallClock(localDate(*berlin, 2024, 6, 12, 11, 0));
    time.advance(Duration::seconds(1800));
    executor->runUntilIdle();
    EXPECT_EQ(chimes, 1);
    EXPECT_EQ(source->cues().hourlyChimeBoundary(), localDate(*berlin, 2024, 6, 12, 12));

    // A wake 6 s after the hour is late: silent.
    setWallClock(localDate(*berlin, 2024, 6, 12, 12, 0, 6));
    time.advance(Duration::seconds(3600));
    executor->runUntilIdle();
    EXPECT_EQ(chimes, 1);

    source->cues().setActivitySettings({.playHourlyChime = false});
    EXPECT_EQ(source->cues().hourlyChimeBoundary(), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
