// The to-do source on a manual clock and a hand-run main executor, over a to-do application whose
// answers the test queues: the hub's states, the peeks, failures, completions and late answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/todos/ToDoSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/app/todos/FakeToDoProvider.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::FakeToDoProvider;
using testing_support::PrintTo;
using State = ToDoHub::SourceState;
using Kind = ToDoFetchResult::Kind;

// Must stay above sourceMorning: objects at namespace scope in one file are initialised in the
// order of their definitions, and that constant's initialiser already reads this calendar.
const std::unique_ptr<icu::Calendar> sourceBerlin = testing_support::zonedCalendar("Europe/Berlin");

// 2030-06-12 at that time on Berlin's clock.
WallInstant berlinJune12(int hour, int minute = 0) {
    return testing_support::localInstant(*sourceBerlin, 2030, 6, 12, hour, minute);
}

const WallInstant sourceMorning = berlinJune12(10);

// Due that many seconds after 10:00.
TaskItem toDo(std::string id, std::optional<std::int64_t> due = std::nullopt) {
    return TaskItem{.id = id,
                    .title = "To-do " + id,
                    .due = due ? std::optional<TaskDue>(sourceMorning + Duration::seconds(*due)) : std::nullopt};
}

ToDoFetchResult listOf(std::vector<TaskItem> tasks) {
    return ToDoFetchResult::list(std::move(tasks));
}

// Work queued on `main` runs only inside runUntilIdle, so a test can look at the hub between a
// request and its answer. Time stands still too, until a test advances `clock` for the waits or
// `wallClock` for the date and time by which dues are judged.
class ToDoSourceTest : public ::testing::Test {
protected:
    // Runs before any member is destroyed, so whatever stop leaves queued on `main` still finds
    // the source, the provider and the clocks alive.
    ~ToDoSourceTest() override {
        source->stop();
        main.runUntilIdle();
    }

    // The stream is attached before the start, so a peek from the very first read is collected. A
    // test that cares about that read queues its answer before calling this.
    void start() {
        received = testing_support::listen(*source);
        source->start();
        main.runUntilIdle();
    }
    // The result is queued before the refresh that asks for it, and the queue is run dry, so the
    // hub already shows the outcome on return.
    void answer(ToDoFetchResult result) {
        provider->fetches.push_back(std::move(result));
        source->refresh(false);
        main.runUntilIdle();
    }
    // The peeks announced since the last call.
    std::vector<TaskContent> peeks() {
        std::vector<TaskContent> contents;
        // Taking the events out leaves the stream empty, so a later call returns only newer ones;
        // std::get throws if an event carries any other kind of content.
        for (const HUDEvent& event : std::exchange(received->events, {})) {
            contents.push_back(std::get<TaskContent>(event.content()));
        }
        return contents;
    }

    // The order of the members matters: the source is built from the executor, clocks and provider
    // above it, and is destroyed before them.
    ManualExecutor main;
    ManualTimeSource clock;
    ManualWallClock wallClock{sourceMorning};
    std::shared_ptr<FakeToDoProvider> provider = std::make_shared<FakeToDoProvider>(main);
    std::shared_ptr<ToDoSource> source = ToDoSource::create(
        clock, TaskDueClock(wallClock, [] { return testing_support::zonedCalendar("Europe/Berlin"); }), main, provider);
    // Refers to the source's own hub, so reading it after each step gives the current state.
    const ToDoHub& hub = source->hub();
    std::shared_ptr<testing_support::Stream> received;
};

TEST_F(ToDoSourceTest, aMissingApplicationIsUnavailableAndUnsupported) {
    // The answer is notRunning here as well, but without the application installed the state is
    // appUnavailable; the next test gets State::notRunning from the same answer.
    provider->installed = false;
    provider->fetches.push_back(ToDoFetchResult::of(Kind::notRunning));
    received = testing_support::listen(*source);
    source->start();
    // Checked before `main` has run: start itself sets the state and the enabled flag, without
    // waiting for the first answer.
    EXPECT_EQ(hub.sourceState().value(), State::appUnavailable);
    EXPECT_TRUE(hub.isEnabled().value());
    main.runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::appUnavailable);
    EXPECT_FALSE(hub.available().value());
    EXPECT_EQ(source->capabilities(),
              (SourceCapabilities{SourceID::tasks(), CapabilityState::unsupported, "no task list store"}));
    // A refresh that shows progress leaves the state alone without the application.
    provider->fetches.push_back(ToDoFetchResult::of(Kind::notRunning));
    source->refresh(true);
    // Looked at while the answer is still pending. Once it arrived, the state would be
    // appUnavailable anyway, as above, and a progress state shown in between would go unnoticed.
    EXPECT_EQ(hub.sourceState().value(), State::appUnavailable);
}

TEST_F(ToDoSourceTest, eachOutcomeOfAReadSetsTheHub) {
    start();
    answer(ToDoFetchResult::of(Kind::notRunning));
    EXPECT_EQ(hub.sourceState().value(), State::notRunning);
    EXPECT_TRUE(peeks().empty());

    answer(ToDoFetchResult::of(Kind::automationDenied));
    EXPECT_EQ(hub.sourceState().value(), State::needsPermission);
    EXPECT_EQ(source->capabilities().state, CapabilityState::needsPermission);
    EXPECT_EQ(source->capabilities().detail, "control refused");

    answer(listOf({toDo("a")}));
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_TRUE(hub.authorized().value());
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);

    // One failure while a list shows keeps it; the second in a row clears it.
    answer(ToDoFetchResult::of(Kind::failed));
    EXPECT_EQ(hub.sourceState().value(), State::active);
    EXPECT_EQ(hub.tasks().value().size(), 1U);
    answer(ToDoFetchResult::of(Kind::failed));
    EXPECT_EQ(hub.sourceState().value(), State::failed);
    EXPECT_TRUE(hub.tasks().value().empty());
    EXPECT_FALSE(hub.authorized().value());

    // A success resets the count, so the next single failure is absorbed again.
    answer(listOf({toDo("a")}));
    answer(ToDoFetchResult::of(Kind::failed));
    EXPECT_EQ(hub.sourceState().value(), State::active);

    // A failure with an empty list fails at once.
    answer(listOf({}));
    // The empty list before it was a success, so this is a first failure. It is not absorbed, as
    // there are no to-dos on show to keep.
    answer(ToDoFetchResult::of(Kind::failed));
    EXPECT_EQ(hub.sourceState().value(), State::failed);
}

TEST_F(ToDoSourceTest, peeksWhenTheListOrItsOverdueCountGrows) {
    provider->fetches.push_back(listOf({}));
    start();
    EXPECT_TRUE(peeks().empty()) << "an empty first list";

    // The count grows from 0 to 3, which gives one peek. `c`, due at 10:00:10, comes before `b` at
    // 10:00:30 and the undated `a`, so it is the highlight; none is past due at 10:00.
    answer(listOf({toDo("a"), toDo("b", 30), toDo("c", 10)}));
    const std::vector<TaskContent> first = peeks();
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].todayCount, 3);
    EXPECT_EQ(first[0].overdueCount, 0);
    EXPECT_EQ(first[0].highlight->id, "c");

    answer(listOf({toDo("a"), toDo("b", 30), toDo("c", 10)}));
    // The shorter list gives no peek but lowers the count that the next list is compared with,
    // from 3 to 2. That is why the three to-dos after it count as growth again.
    answer(listOf({toDo("a"), toDo("b", 30)}));
    EXPECT_TRUE(peeks().empty()) << "the same list, then a shorter one";
    answer(listOf({toDo("a"), toDo("b", 30), toDo("d")}));
    EXPECT_EQ(peeks().size(), 1U) << "back to three";

    // Still three to-dos, but `b` is now due one second before 10:00, so the overdue count goes
    // from 0 to 1; that alone brings a peek, at high priority.
    answer(listOf({toDo("a"), toDo("b", -1), toDo("d")}));
    // Taken straight from the stream because peeks() would keep only the contents and drop the
    // priority, key, durations and actions checked below.
    const auto events = std::exchange(received->events, {});
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].priority(), HUDPriority::high);
    EXPECT_EQ(events[0].semanticKey(), "tasks.today");
    EXPECT_EQ(events[0].peekDuration(), ToDoSource::peekDuration);
    EXPECT_EQ(events[0].staleAfter(), ToDoSource::staleAfter);
    EXPECT_EQ(events[0].actions().at(0).kind, HUDActionKind::openTasks());
}

TEST_F(ToDoSourceTest, aPeekStaysTrueOnlyWhileTheListSaysWhatItSays) {
    provider->fetches.push_back(listOf({toDo("a", -30), toDo("b", -20), toDo("c")}));
    start();
    const std::vector<HUDEvent> announced = std::exchange(received->events, {});
    ASSERT_EQ(announced.size(), 1U);
    // The peek says 3 to-dos, 2 overdue, highlight `a`. Each false case breaks it differently:
    // without `a` the highlight becomes `b`; without `b` the overdue count is 1 though `a` is
    // still the highlight; without `c` only the total changes, to 2.
    const struct {
        const char* name;
        std::vector<TaskItem> list;
        bool stillTrue;
    } cases[] = {
        {"the same to-dos read again", {toDo("a", -30), toDo("b", -20), toDo("c")}, true},
        {"the highlighted to-do completed", {toDo("b", -20), toDo("c")}, false},
        {"an overdue to-do completed", {toDo("a", -30), toDo("c")}, false},
        {"a to-do without a date completed", {toDo("a", -30), toDo("b", -20)}, false},
        {"every to-do completed", {}, false},
    };
    for (const auto& c : cases) {
        // The lists follow one another on the same source, while the peek under test remains the
        // first one announced.
        answer(listOf(c.list));
        EXPECT_EQ(source->peekStillTrue(announced[0]), c.stillTrue) << c.name;
    }
}

TEST_F(ToDoSourceTest, pollsEvery240SecondsAndWhenTheApplicationLeavesTheFront) {
    start();
    EXPECT_EQ(provider->fetchCount, 1);
    // Stops one second short of the period, at 239 of 240 seconds, so that the next second alone
    // must bring the second read.
    clock.advance(ToDoSource::pollPeriod - Duration::seconds(1));
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 1);
    clock.advance(Duration::seconds(1));
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 2);

    // Neither step is the to-do application leaving the front: the first has the editor arrive
    // before it was ever there, the second has it arrive. Only the editor's return after that
    // brings a read.
    source->noteFrontmostApplication("org.example.Editor");
    source->noteFrontmostApplication(FakeToDoProvider::applicationName);
    EXPECT_EQ(provider->fetchCount, 2) << "another application, then the to-do application, came to the front";
    source->noteFrontmostApplication("org.example.Editor");
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 3);

    source->stop();
    // Long enough for two more polls, had the source still been waiting; the sleeper count then
    // shows that stop left no wait behind on the clock.
    clock.advance(ToDoSource::pollPeriod * 2);
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 3) << "stopped";
    EXPECT_EQ(clock.pendingSleeperCount(), 0U);
}

// Finding midnight takes a calendar, with the locale's calendar and zone data: a source without a store
// makes none, and looks for the store at every poll.
TEST_F(ToDoSourceTest, withoutAStoreNoCalendarIsMadeAndTheStoreIsLookedForAtEachPoll) {
    // The callback holds its own share of the counter, so the test reads the same count wherever
    // the callback is kept.
    auto calendarsMade = std::make_shared<int>(0);
    // A source of its own, since the fixture's makes calendars without counting them. The
    // fixture's source is not started here, so the provider's fetch count is that of this one.
    const auto countingSource =
        ToDoSource::create(clock,
                           TaskDueClock(wallClock,
                                        [calendarsMade] {
                                            ++*calendarsMade;
                                            return testing_support::zonedCalendar("Europe/Berlin");
                                        }),
                           main, provider);
    provider->installed = false;
    // One answer for the read at the start and one for the first poll.
    provider->fetches = {ToDoFetchResult::of(Kind::notRunning), ToDoFetchResult::of(Kind::notRunning)};
    countingSource->start();
    main.runUntilIdle();
    clock.advance(ToDoSource::pollPeriod);
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 2);
    EXPECT_EQ(*calendarsMade, 0);

    provider->installed = true;
    provider->fetches.push_back(listOf({toDo("a")}));
    clock.advance(ToDoSource::pollPeriod);
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 3);
    EXPECT_EQ(countingSource->hub().sourceState().value(), State::active);
    EXPECT_GT(*calendarsMade, 0) << "a store's list has its dues judged";
    // The fixture's destructor stops only its own source, so this one is stopped and its queue
    // drained by hand.
    countingSource->stop();
    main.runUntilIdle();
}

// Today's list changes with the day: it is read at midnight, and what its peek says is judged then, so a
// to-do due through the day that ended counts as overdue.
TEST_F(ToDoSourceTest, readsTheListAtMidnightAndJudgesItsDuesThen) {
    // The due is a date with no time, so it has not passed at 23:59 on the 12th and has passed
    // once the 13th begins.
    const TaskItem dueToday{.id = "rent", .title = "Pay rent", .due = testing_support::civilDate(2030, 6, 12)};
    // Set before the start, so that the source begins one minute before midnight: the 59 seconds
    // and the 1 second below add up to exactly that.
    wallClock.set(berlinJune12(23, 59));
    provider->fetches.push_back(listOf({dueToday}));
    start();
    ASSERT_EQ(peeks(), (std::vector<TaskContent>{{.todayCount = 1, .overdueCount = 0, .highlight = dueToday}}));
    const TaskContent shownBeforeMidnight{.todayCount = 1, .overdueCount = 0, .highlight = dueToday};

    // Both clocks move before `main` runs: `clock` wakes the source, and `wallClock` tells it the
    // time by which it judges the dues.
    clock.advance(Duration::seconds(59));
    wallClock.advance(Duration::seconds(59));
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 1) << "a second before midnight";
    clock.advance(Duration::seconds(1));
    wallClock.advance(Duration::seconds(1));
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 2) << "at midnight";
    const std::vector<HUDEvent> events = std::exchange(received->events, {});
    // The list is the same single to-do; the peek comes from its overdue count going from 0 to 1.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(std::get<TaskContent>(events[0].content()).overdueCount, 1);
    EXPECT_EQ(events[0].priority(), HUDPriority::high);
    // A peek of the day before says what the list says no longer.
    EXPECT_FALSE(source->peekStillTrue(testing_support::EventBuilder{.sourceID = SourceID::tasks(),
                                                                     .kind = HUDKind::tasks,
                                                                     .content = shownBeforeMidnight}
                                           .build()));

    // The polls go on from there.
    clock.advance(ToDoSource::pollPeriod);
    wallClock.advance(ToDoSource::pollPeriod);
    main.runUntilIdle();
    EXPECT_EQ(provider->fetchCount, 3);
}

TEST_F(ToDoSourceTest, anAnswerAfterStopOrRestartIsDropped) {
    provider->fetches.push_back(listOf({toDo("a")}));
    received = testing_support::listen(*source);
    source->start();
    // Stopped before `main` has run, so the first read's answer can only come to a source that is
    // no longer running.
    source->stop();
    main.runUntilIdle();
    EXPECT_EQ(hub.sourceState().value(), State::disabled);
    EXPECT_TRUE(hub.tasks().value().empty());
    EXPECT_TRUE(received->finished);

    provider->fetches = {listOf({toDo("old")}), listOf({toDo("new")})};
    start();
    source->refresh(false);
    // Nothing has run on `main` since the refresh, so its read is still open across this stop and
    // the start that follows.
    source->stop();
    // The stop ended the earlier stream, so the new run needs another to collect its events.
    received = testing_support::listen(*source);
    source->start();
    main.runUntilIdle();
    ASSERT_EQ(hub.tasks().value().size(), 1U);
    EXPECT_EQ(hub.tasks().value()[0].id, "new") << "only the answer to the latest start counts";
}

TEST_F(ToDoSourceTest, completingAToDoReadsTheListAgainAndRecordsTheOutcome) {
    provider->fetches.push_back(listOf({toDo("a"), toDo("b")}));
    start();
    provider->refusedCompletions = {"b"};

    source->completeTask("a");
    // Asked again before `main` runs, while `a` is still in the completing set.
    source->completeTask("a");
    EXPECT_EQ(hub.completing(), (std::set<std::string>{"a"}));
    main.runUntilIdle();
    EXPECT_EQ(provider->completed, (std::vector<std::string>{"a"})) << "the second request was ignored";
    EXPECT_TRUE(hub.completing().empty());
    EXPECT_EQ(hub.failedCompletionID().value(), std::nullopt);
    EXPECT_EQ(hub.tasks().value(), (std::vector<TaskItem>{toDo("b")}));

    source->completeTask("b");
    main.runUntilIdle();
    EXPECT_EQ(hub.failedCompletionID().value(), "b");

    source->stop();
    // A running source marks the to-do within the call itself, as the set showed above for `a`; a
    // stopped one marks nothing, so the set is checked before `main` runs.
    source->completeTask("b");
    EXPECT_TRUE(hub.completing().empty());
    main.runUntilIdle();
    EXPECT_EQ(provider->completed.size(), 1U);
}

TEST_F(ToDoSourceTest, aSecondStreamTakesTheEventsAndTheFirstEnds) {
    // Kept apart from `received` so that both streams can be looked at: the second listen ends
    // this one before the source has announced anything.
    const auto first = testing_support::listen(*source);
    received = testing_support::listen(*source);
    provider->fetches.push_back(listOf({toDo("a")}));
    source->start();
    main.runUntilIdle();
    EXPECT_TRUE(first->finished);
    EXPECT_TRUE(first->events.empty());
    EXPECT_EQ(peeks().size(), 1U);
}

}  // namespace
}  // namespace nimbrel
