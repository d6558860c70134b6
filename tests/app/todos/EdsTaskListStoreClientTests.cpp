// The task lists of a real Evolution Data Server, started by the test's own session bus over scratch
// folders (its services are activated by that bus): the store's own "Personal" task list, seeded with
// tasks, read, a task completed in the store, the store's change signals, and a to-do source over the
// store whose services end and start again while it runs. Qt's event loop runs without GLib's (as with
// QT_NO_GLIB=1): the store is served on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractEventDispatcher>

#include "app/todos/TaskListThingsProvider.h"
#include "app/todos/ThingsSource.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/QtMainExecutor.h"
#include "platform/eds/EdsCalendarStoreConnection.h"
#include "platform/eds/EdsTaskListStoreClient.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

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

class EdsTaskListStoreClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("QT_NO_GLIB", "1", 1);
        testing_support::qtApplication();
        store = new EdsTestStore();
        store->addTask(vtodo("overdue-1", "Send the figures", "DUE:20200101T090000Z\r\nCATEGORIES:Work,Office\r\n"));
        store->addTask(vtodo("done-2", "Already done",
                             "DUE;VALUE=DATE:20200102\r\nSTATUS:COMPLETED\r\nCOMPLETED:20200102T100000Z\r\n"));
        store->addTask(vtodo("undated-3", "Someday"));
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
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
    std::shared_ptr<EdsTaskListStoreClient> client =
        std::make_shared<EdsTaskListStoreClient>(std::make_shared<EdsCalendarStoreConnection>(main));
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
    EXPECT_EQ(overdue.due, WallInstant::fromEpoch(Duration::seconds(1'577'869'200)));
    EXPECT_EQ(overdue.listName, "Personal");
    EXPECT_EQ(overdue.categories, "Work,Office");
    EXPECT_FALSE(overdue.isDone);
    // Due through 2020-01-02: until the local midnight that ends it.
    std::tm dayEnd{};
    dayEnd.tm_mday = 3;
    dayEnd.tm_year = 120;
    dayEnd.tm_isdst = -1;
    EXPECT_EQ(tasks["done-2"].due, WallInstant::fromEpoch(Duration::seconds(std::mktime(&dayEnd))));
    EXPECT_TRUE(tasks["done-2"].isDueAllDay);
    EXPECT_FALSE(overdue.isDueAllDay);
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

// The to-do source as the program runs it over the store: its changes are told to the source, and the
// list is read every few seconds in place of the source's 240 s poll.
class StoreToDoRun {
public:
    StoreToDoRun(std::shared_ptr<TaskListStoreClient> store, Executor& main)
        : source(
              ThingsSource::create(time, main,
                                   std::make_shared<TaskListThingsProvider>(
                                       store, wallClock, TaskListThingsProvider::localNextMidnight, main, workspace))),
          changes(store->observeChanges([this] { source->noteStoreChanged(); })) {
        source->start();
    }
    ~StoreToDoRun() { source->stop(); }

    bool lists(const std::string& id) const {
        const std::vector<TaskItem> tasks = source->hub().tasks().value();
        return std::any_of(tasks.begin(), tasks.end(), [&](const TaskItem& task) { return task.id == id; });
    }
    // Waits until `condition` holds, reading the list again every two seconds.
    bool waitFor(const std::function<bool()>& condition) {
        auto nextRead = std::chrono::steady_clock::now();
        return processEventsUntil(
            [&] {
                if (std::chrono::steady_clock::now() >= nextRead) {
                    nextRead += std::chrono::seconds(2);
                    source->refresh(false);
                }
                return condition();
            },
            storeDeadlineMs);
    }

    ManualTimeSource time;
    // 2030-06-12 10:00 UTC: every task due in 2020 is overdue.
    ManualWallClock wallClock{WallInstant::fromEpoch(Duration::seconds(1'907'488'800))};
    testing_support::RecordingWorkspaceClient workspace;
    std::shared_ptr<ThingsSource> source;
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
    EXPECT_EQ(run.source->hub().sourceState().value(), ThingsHub::SourceState::active);

    // Ticking it reaches the store, and the list no longer holds it.
    run.source->completeTask("after-6");
    EXPECT_TRUE(run.waitFor([&] { return !run.lists("after-6") && run.source->hub().completing().empty(); }));
    EXPECT_EQ(run.source->hub().failedCompletionID().value(), std::nullopt);
    EXPECT_TRUE(store->isTaskCompleted("after-6"));
}

}  // namespace
}  // namespace nimbrel
