// The task lists of a real Evolution Data Server, started by the test's own session bus over scratch
// folders (its services are activated by that bus): the store's own "Personal" task list, seeded with
// tasks, read, a task completed in the store, the store's change signals, and a to-do source over the
// store whose services end and start again while it runs. Qt's event loop runs without GLib's (as with
// QT_NO_GLIB=1): the store is served on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractEventDispatcher>

#include "app/calendar/CurrentCalendar.h"
#include "app/todos/TaskListToDoProvider.h"
#include "app/todos/ToDoSource.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/eds/EdsCalendarStoreConnection.h"
#include "platform/eds/EdsTaskListStoreClient.h"
#include "platform/executors/QtMainExecutor.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/StartEnvironment.h"

namespace nimbrel {
namespace {

using testing_support::EdsTestStore;
using testing_support::processEventsUntil;

// The store's services start on demand and open their backends on a loaded machine: wait generously.
constexpr int storeDeadlineMs = 120'000;

std::string vtodo(const std::string& uid, const std::string& summary, const std::string& extra = "") {
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nDTSTAMP:20200101T000000Z\r\nSUMMARY:" + summary + "\r\n" + extra +
           "END:VTODO\r\n";
}

using Tasks = std::map<std::string, TaskListEntry>;

// 2030-06-12 10:00 UTC: every task due in 2020 is overdue.
const WallInstant june12At10UTC = WallInstant::fromEpoch(Duration::seconds(1'907'488'800));

// Qt's own event loop, without GLib's, from the process's start.
const testing_support::StartEnvironment withoutGLib{{"QT_NO_GLIB", "1"}};

class EdsTaskListStoreClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::qtApplication();
        store = &EdsTestStore::shared();
        store->addTask(vtodo("overdue-1", "Send the figures", "DUE:20200101T090000Z\r\nCATEGORIES:Work,Office\r\n"));
        store->addTask(vtodo("done-2", "Already done",
                             "DUE;VALUE=DATE:20200102\r\nSTATUS:COMPLETED\r\nCOMPLETED:20200102T100000Z\r\n"));
        store->addTask(vtodo("undated-3", "Someday"));
    }

    // Reads the tasks again whenever the last read was answered, until the last answer satisfies `condition`.
    bool waitForTasks(const std::function<bool(const Tasks&)>& condition) {
        struct Reading {
            bool pending = false;
            std::optional<Tasks> last;
        };
        const auto reading = std::make_shared<Reading>();
        return processEventsUntil(
            [&] {
                if (!reading->pending) {
                    reading->pending = true;
                    client->readTasks([reading](TaskListStoreClient::Tasks answer) {
                        reading->pending = false;
                        reading->last.emplace();
                        for (TaskListEntry& entry : answer.value_or(std::vector<TaskListEntry>{})) {
                            reading->last->emplace(entry.uid, std::move(entry));
                        }
                    });
                }
                return reading->last && condition(*reading->last);
            },
            storeDeadlineMs);
    }

    static inline EdsTestStore* store = nullptr;
    std::shared_ptr<QtMainExecutor> main = std::make_shared<QtMainExecutor>();
    std::shared_ptr<EdsTaskListStoreClient> client = std::make_shared<EdsTaskListStoreClient>(
        std::make_shared<EdsCalendarStoreConnection>(main, DesktopBus::settledOn(QDBusConnection::sessionBus())));
};

TEST_F(EdsTaskListStoreClientTest, ReadsCompletesAndFollowsTheStoresTaskLists) {
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"));
    Tasks tasks;
    ASSERT_TRUE(waitForTasks([&](const Tasks& read) {
        tasks = read;
        return read.contains("overdue-1") && read.contains("done-2") && read.contains("undated-3");
    }));
    const TaskListEntry& overdue = tasks["overdue-1"];
    EXPECT_EQ(overdue.summary, "Send the figures");
    EXPECT_EQ(overdue.due, TaskListDue(WallInstant::fromEpoch(Duration::seconds(1'577'869'200))));
    EXPECT_EQ(overdue.listName, "Personal");
    EXPECT_EQ(overdue.categories, "Work,Office");
    EXPECT_FALSE(overdue.isDone);
    EXPECT_EQ(tasks["done-2"].due, TaskListDue(std::chrono::local_days(std::chrono::year(2020) / 1 / 2)));
    EXPECT_TRUE(tasks["done-2"].isDone);
    EXPECT_EQ(tasks["undated-3"].due, std::nullopt);

    std::optional<bool> completed;
    client->complete("overdue-1", [&](bool done) { completed = done; });
    ASSERT_TRUE(processEventsUntil([&] { return completed.has_value(); }, storeDeadlineMs));
    EXPECT_TRUE(*completed);
    EXPECT_TRUE(store->isTaskCompleted("overdue-1"));
    EXPECT_TRUE(
        waitForTasks([](const Tasks& read) { return read.contains("overdue-1") && read.at("overdue-1").isDone; }));

    std::optional<bool> unknown;
    client->complete("no-such-task", [&](bool done) { unknown = done; });
    ASSERT_TRUE(processEventsUntil([&] { return unknown.has_value(); }, storeDeadlineMs));
    EXPECT_FALSE(*unknown);

    // Another program's task is told of and read.
    int changes = 0;
    const Subscription observation = client->observeChanges([&] { ++changes; });
    store->addTask(vtodo("added-4", "Added by another program"));
    EXPECT_TRUE(waitForTasks([&](const Tasks& read) { return changes > 0 && read.contains("added-4"); }));
}

// The to-do source as the program runs it over the store, its days counted in the user's current calendar:
// the store's changes are told to the source, and the list is read every few seconds in place of the
// source's 240 s poll.
class StoreToDoRun {
public:
    StoreToDoRun(std::shared_ptr<TaskListStoreClient> store, Executor& main)
        : source(ToDoSource::create(time, TaskDueClock(wallClock, currentCalendar), main,
                                    std::make_shared<TaskListToDoProvider>(
                                        store, TaskDueClock(wallClock, currentCalendar), main, workspace))),
          changes(store->observeChanges([this] { source->noteStoreChanged(); })) {
        source->start();
    }
    // The stop answers every read under way at once; the tasks that asked end in the turns that follow, run
    // here as the program runs its last ones, so that none is left parked on an executor that goes.
    ~StoreToDoRun() {
        source->stop();
        QtMainExecutor::runQueuedWork(std::chrono::steady_clock::now() + std::chrono::milliseconds(storeDeadlineMs));
    }

    std::optional<TaskItem> listed(const std::string& id) const {
        for (const TaskItem& task : source->hub().tasks().value()) {
            if (task.id == id) return task;
        }
        return std::nullopt;
    }
    bool lists(const std::string& id) const { return listed(id).has_value(); }
    // Waits until `condition` holds, reading the list again every `interval`.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds interval = std::chrono::milliseconds(2'000)) {
        auto nextRead = std::chrono::steady_clock::now();
        return processEventsUntil(
            [&] {
                if (std::chrono::steady_clock::now() >= nextRead) {
                    nextRead += interval;
                    source->refresh(false);
                }
                return condition();
            },
            storeDeadlineMs);
    }

    ManualTimeSource time;
    ManualWallClock wallClock{june12At10UTC};
    testing_support::RecordingWorkspaceClient workspace;
    std::shared_ptr<ToDoSource> source;
    Subscription changes;
};

TEST_F(EdsTaskListStoreClientTest, FollowsTheStoreWhenItsServicesEndAndStartAgain) {
    store->addTask(vtodo("before-5", "Before the restart", "DUE:20200103T090000Z\r\n"));
    StoreToDoRun run(client, *main);
    ASSERT_TRUE(run.waitFor([&] { return run.lists("before-5"); }));

    store->stopServices({""});
    store->startServices();
    store->addTask(vtodo("after-6", "After the restart", "DUE:20200104T090000Z\r\n"));
    ASSERT_TRUE(run.waitFor([&] { return run.lists("after-6") && run.lists("before-5"); }))
        << "state " << static_cast<int>(run.source->hub().sourceState().value());
    EXPECT_EQ(run.source->hub().sourceState().value(), ToDoHub::SourceState::active);

    // Ticking it reaches the store, and the list no longer holds it.
    run.source->completeTask("after-6");
    EXPECT_TRUE(run.waitFor([&] { return !run.lists("after-6") && run.source->hub().completing().empty(); }));
    EXPECT_EQ(run.source->hub().failedCompletionID().value(), std::nullopt);
    EXPECT_TRUE(store->isTaskCompleted("after-6"));
}

// The calendar factory ends alone, as a crash would, and the client starts it again (it connects the list
// anew after a pause) while the list is shown and read ten times a second: the rows stay, and the source
// never says it failed.
TEST_F(EdsTaskListStoreClientTest, KeepsTheListWhileTheCalendarFactoryRestarts) {
    store->addTask(vtodo("steady-7", "Water the plants", "DUE:20200105T090000Z\r\n"));
    StoreToDoRun run(client, *main);
    ASSERT_TRUE(run.waitFor([&] { return run.lists("steady-7"); }));
    bool rowsLost = false;
    const auto watch = [&](const auto&) {
        rowsLost = rowsLost || !run.lists("steady-7") ||
                   run.source->hub().sourceState().value() != ToDoHub::SourceState::active;
    };
    const Subscription tasks = run.source->hub().tasks().addObserver(watch);
    const Subscription state = run.source->hub().sourceState().addObserver(watch);

    store->stopServices({"Calendar"});
    // Nothing but the client starts the factory again; a task written after it has is read through the list
    // connected anew.
    ASSERT_TRUE(
        run.waitFor([&] { return store->isRunning(EdsTestStore::factoryName); }, std::chrono::milliseconds(100)));
    store->addTask(vtodo("later-8", "Call back", "DUE:20200106T090000Z\r\n"));
    ASSERT_TRUE(run.waitFor([&] { return run.lists("later-8"); }, std::chrono::milliseconds(100)));
    EXPECT_FALSE(rowsLost);
    // The run ends with a read under way.
    run.source->refresh(false);
}

// `TZ` names a zone a day ahead of the machine's own (UTC here), in a process whose environment names it from
// the start: the store's due date of that zone's today is listed, due today, not overdue, and yesterday's there
// is overdue, as the rest of the program counts days.
TEST_F(EdsTaskListStoreClientTest, CountsDueDatesInTheZoneTZNames) {
    if (testing_support::ranInItsOwnProcess({{"TZ", "Pacific/Kiritimati"}})) return;
    store->addTask(vtodo("zone-today", "Due today in the zone", "DUE;VALUE=DATE:20300612\r\n"));
    store->addTask(vtodo("zone-yesterday", "Due yesterday in the zone", "DUE;VALUE=DATE:20300611\r\n"));
    store->addTask(vtodo("zone-tomorrow", "Due tomorrow in the zone", "DUE;VALUE=DATE:20300613\r\n"));
    StoreToDoRun run(client, *main);
    // 2030-06-11 22:00 UTC: noon on 2030-06-12 in Kiritimati.
    run.wallClock.set(june12At10UTC - Duration::seconds(12 * 3600));
    ASSERT_TRUE(run.waitFor([&] { return run.lists("zone-today") && run.lists("zone-yesterday"); }));
    EXPECT_FALSE(run.lists("zone-tomorrow"));
    const TaskDueJudge judge = run.source->dueClock().judge();
    EXPECT_EQ(judge.daysFromToday(*run.listed("zone-today")->due), std::chrono::days(0));
    EXPECT_FALSE(judge.isOverdue(*run.listed("zone-today")->due));
    EXPECT_TRUE(judge.isOverdue(*run.listed("zone-yesterday")->due));
}

}  // namespace
}  // namespace nimbrel
