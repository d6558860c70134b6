// The to-do provider over the calendar store's task lists, on a hand-run main executor and a store whose
// answers the test sets: what a read becomes while the store is there, gone or unreadable, today's list
// against the wall clock, completions and the application it opens.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/todos/TaskListToDoProvider.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/todos/ToDoProviderCalls.h"
#include "tests/support/CalendarTestDates.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using Kind = ToDoFetchResult::Kind;

// 2030-06-12 10:00 UTC; days are counted in UTC, so the day ends at the next midnight UTC.
const WallInstant storeNow = WallInstant::fromEpoch(Duration::seconds(1'907'488'800));
const WallInstant storeMidnight = storeNow + Duration::seconds(14 * 3600);
const std::chrono::local_days storeToday = testing_support::civilDate(2030, 6, 12);

// A task list store that answers at once with what the test put in it.
class AnsweringTaskListStore final : public TaskListStoreClient {
public:
    bool available = true;
    Tasks tasks = std::vector<TaskListEntry>{};
    // Whether the store leaves while a read is under way (the read answers none).
    bool leavesWhileReading = false;
    // Whether a read waits for the test to give its answer (`heldAnswer`).
    bool holdsAnswers = false;
    std::function<void(Tasks)> heldAnswer;
    bool takesCompletions = true;
    std::vector<std::string> completed;
    int reads = 0;
    std::optional<std::string> application;

    bool isAvailable() const override { return available; }
    void readTasks(std::function<void(Tasks)> answer) override {
        ++reads;
        if (leavesWhileReading) available = false;
        if (holdsAnswers) {
            heldAnswer = std::move(answer);
            return;
        }
        answer(leavesWhileReading ? std::nullopt : tasks);
    }
    void complete(const std::string& taskID, std::function<void(bool completed)> answer) override {
        if (takesCompletions) completed.push_back(taskID);
        answer(takesCompletions);
    }
    std::optional<std::string> taskApplicationID() const override { return application; }
    [[nodiscard]] Subscription observeChanges(std::function<void()>) override { return {}; }
};

class TaskListToDoProviderTest : public ::testing::Test {
protected:
    ToDoFetchResult read() {
        std::optional<ToDoFetchResult> result;
        spawn(testing_support::fetchInto(provider, &result)).detach();
        main.runUntilIdle();
        return result.value_or(ToDoFetchResult::of(Kind::automationDenied));
    }
    std::optional<bool> tick(std::string id) {
        std::optional<bool> result;
        spawn(testing_support::completeInto(provider, std::move(id), &result)).detach();
        main.runUntilIdle();
        return result;
    }

    ManualExecutor main;
    ManualWallClock wallClock{storeNow};
    testing_support::RecordingWorkspaceClient workspace;
    std::shared_ptr<AnsweringTaskListStore> store = std::make_shared<AnsweringTaskListStore>();
    int calendarReads = 0;
    TaskListToDoProvider provider{store,
                                  TaskDueClock(wallClock,
                                               [this] {
                                                   ++calendarReads;
                                                   return testing_support::zonedCalendar("UTC");
                                               }),
                                  main, workspace};
};

TEST_F(TaskListToDoProviderTest, ReadsTodaysOpenTasksAgainstTheWallClock) {
    store->tasks = std::vector<TaskListEntry>{
        {.uid = "later", .summary = "Later today", .due = storeNow + Duration::seconds(3600), .listName = "Home"},
        {.uid = "tomorrow", .summary = "Tomorrow", .due = storeMidnight},
        {.uid = "today", .summary = "Due today", .due = storeToday},
        {.uid = "overdue", .summary = "Overdue", .due = storeNow - Duration::seconds(60), .categories = "Work,Office"},
        {.uid = "done", .summary = "Done", .due = storeNow, .isDone = true},
    };
    EXPECT_TRUE(provider.isInstalled());
    const ToDoFetchResult morning = ToDoFetchResult::list({
        TaskItem{.id = "overdue", .title = "Overdue", .due = storeNow - Duration::seconds(60), .tag = "Work"},
        TaskItem{.id = "later", .title = "Later today", .due = storeNow + Duration::seconds(3600), .listName = "Home"},
        TaskItem{.id = "today", .title = "Due today", .due = storeToday},
    });
    EXPECT_EQ(read(), morning);
    // Read at midnight, tomorrow's task is today's.
    wallClock.set(storeMidnight);
    std::vector<TaskItem> atMidnight = morning.tasks;
    atMidnight.push_back(TaskItem{.id = "tomorrow", .title = "Tomorrow", .due = storeMidnight});
    EXPECT_EQ(read(), ToDoFetchResult::list(atMidnight));
}

TEST_F(TaskListToDoProviderTest, AStoreGoneOrUnreadableIsNotRunningOrFailed) {
    struct Case {
        const char* name;
        bool available;
        bool leavesWhileReading;
        int reads;
        Kind kind;
    };
    for (const Case& c : {
             Case{"gone: nothing is read", false, false, 0, Kind::notRunning},
             Case{"no list could be read", true, false, 1, Kind::failed},
             Case{"left while reading", true, true, 1, Kind::notRunning},
         }) {
        SCOPED_TRACE(c.name);
        *store = AnsweringTaskListStore{};
        store->available = c.available;
        store->leavesWhileReading = c.leavesWhileReading;
        store->tasks = std::nullopt;
        EXPECT_EQ(read().kind, c.kind);
        EXPECT_EQ(store->reads, c.reads);
    }
}

// Whoever asked went while the store read, and may have taken the clock with it: the answer ends the
// fetch without judging a due.
TEST_F(TaskListToDoProviderTest, AFetchCancelledWhileTheStoreReadsJudgesNothing) {
    store->holdsAnswers = true;
    std::optional<ToDoFetchResult> result;
    TaskHandle fetch = spawn(testing_support::fetchInto(provider, &result));
    main.runUntilIdle();
    ASSERT_TRUE(store->heldAnswer);
    fetch = TaskHandle();
    store->heldAnswer(std::vector<TaskListEntry>{{.uid = "today", .summary = "Due today", .due = storeToday}});
    main.runUntilIdle();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(calendarReads, 0);
}

// Whoever asked went while the store read, and the store never answers (it keeps restarting, or ends with
// the program): the fetch ends all the same and lets go of the store.
TEST_F(TaskListToDoProviderTest, AFetchCancelledWhileTheStoreNeverAnswersEnds) {
    store->holdsAnswers = true;
    const long idle = store.use_count();
    std::optional<ToDoFetchResult> result;
    TaskHandle fetch = spawn(testing_support::fetchInto(provider, &result));
    main.runUntilIdle();
    ASSERT_TRUE(store->heldAnswer);
    ASSERT_GT(store.use_count(), idle) << "the fetch holds the store while it reads";
    fetch = TaskHandle();
    main.runUntilIdle();
    EXPECT_EQ(store.use_count(), idle);
    EXPECT_EQ(result, std::nullopt);
}

TEST_F(TaskListToDoProviderTest, CompletesInTheStoreAndOpensTheDesktopsTaskApplication) {
    EXPECT_EQ(tick("t-1"), true);
    store->takesCompletions = false;
    EXPECT_EQ(tick("t-2"), false);
    EXPECT_EQ(store->completed, std::vector<std::string>{"t-1"});

    EXPECT_FALSE(provider.openToday()) << "no application handles task lists";
    EXPECT_TRUE(workspace.requests.empty());
    store->application = "org.example.Tasks";
    EXPECT_TRUE(provider.openToday());
    using Request = testing_support::RecordingWorkspaceClient::Request;
    const Request opened{.kind = Request::Kind::openApplication, .target = "org.example.Tasks"};
    EXPECT_EQ(workspace.requests, std::vector<Request>{opened});
}

}  // namespace
}  // namespace nimbrel
