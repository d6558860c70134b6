// The task-list client against a real Evolution Data Server, started by the test's own session bus (its
// services are activated by that bus) over scratch folders: the store's own "Personal" task list, seeded
// with tasks, read, a task completed in the store, and the store's change signals. One test, so that the
// store starts once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <glib.h>
#include <libecal/libecal.h>

#include "core/concurrency/ManualExecutor.h"
#include "platform/eds/EDSTaskListClient.h"
#include "tests/app/platform/eds/SessionBusHold.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

constexpr const char* seededTasks =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//Nimbrel tests//EN\r\n"
    "BEGIN:VTODO\r\n"
    "UID:overdue-1\r\n"
    "SUMMARY:Send the figures\r\n"
    "DUE:20200101T090000Z\r\n"
    "CATEGORIES:Work,Office\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\n"
    "UID:done-2\r\n"
    "SUMMARY:Already done\r\n"
    "DUE;VALUE=DATE:20200102\r\n"
    "STATUS:COMPLETED\r\n"
    "COMPLETED:20200102T100000Z\r\n"
    "END:VTODO\r\n"
    "BEGIN:VTODO\r\n"
    "UID:undated-3\r\n"
    "SUMMARY:Someday\r\n"
    "END:VTODO\r\n"
    "END:VCALENDAR\r\n";

// The store finds its folders, and the client its bus, through the environment; set before GLib or the
// daemon read it.
class StoreEnvironment {
public:
    StoreEnvironment() {
        for (const char* name : {"config", "data", "cache", "runtime"}) {
            std::filesystem::create_directories(folder / name);
        }
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        setenv("HOME", folder.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        const std::filesystem::path tasks = folder / "data" / "evolution" / "tasks" / "system";
        std::filesystem::create_directories(tasks);
        std::ofstream(tasks / "tasks.ics") << seededTasks;
    }

    testing_support::ScratchFolder folder;
};

class EDSTaskListClientTest : public ::testing::Test {
protected:
    EDSTaskListClientTest() {
        testing_support::qtApplication();
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        sessionHold.emplace();
    }

    // Turns the GLib context and the main executor until `done` holds; false after a minute.
    bool turnUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            const bool glibWorked = g_main_context_iteration(nullptr, FALSE) != FALSE;
            const bool mainWorked = main.runUntilIdle() > 0;
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            if (!glibWorked && !mainWorked) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return true;
    }

    std::map<std::string, TaskListEntry> fetchAll() {
        std::optional<EDSTaskListClient::Entries> answer;
        client->fetch([&](EDSTaskListClient::Entries entries) { answer = std::move(entries); });
        EXPECT_TRUE(turnUntil([&] { return answer.has_value(); }));
        std::map<std::string, TaskListEntry> byUID;
        if (answer && *answer) {
            for (TaskListEntry& entry : **answer) {
                byUID.emplace(entry.uid, std::move(entry));
            }
        }
        return byUID;
    }

    StoreEnvironment environment;
    // Let go of after the bus has ended.
    std::optional<testing_support::SessionBusHold> sessionHold;
    testing_support::PrivateBus bus;
    ManualExecutor main;
    std::shared_ptr<EDSTaskListClient> client;
};

// Adds a task to the store's own task list from the test's side, as another program would.
bool addTask(const std::string& uid) {
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    ESource* source = registry ? e_source_registry_ref_source(registry, "system-task-list") : nullptr;
    EClient* client = source ? e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_TASKS, 30, nullptr, &error)
                             : nullptr;
    bool added = false;
    if (client) {
        ICalComponent* task = i_cal_component_new_vtodo();
        i_cal_component_set_uid(task, uid.c_str());
        i_cal_component_set_summary(task, "Added by another program");
        added = e_cal_client_create_object_sync(E_CAL_CLIENT(client), task, E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr,
                                                &error) != FALSE;
        g_object_unref(task);
        g_object_unref(client);
    }
    g_clear_error(&error);
    if (source) g_object_unref(source);
    if (registry) g_object_unref(registry);
    return added;
}

TEST_F(EDSTaskListClientTest, readsCompletesAndFollowsTheStoresTaskLists) {
    client = EDSTaskListClient::create(main);
    ASSERT_TRUE(turnUntil([&] { return client->isConnected(); })) << "the source registry did not answer";

    std::map<std::string, TaskListEntry> tasks = fetchAll();
    ASSERT_TRUE(tasks.contains("overdue-1") && tasks.contains("done-2") && tasks.contains("undated-3"));
    const TaskListEntry& overdue = tasks["overdue-1"];
    EXPECT_EQ(overdue.summary, "Send the figures");
    EXPECT_EQ(overdue.dueEpochSeconds, 1'577'869'200);
    EXPECT_EQ(overdue.listName, "Personal");
    EXPECT_EQ(overdue.categories, "Work,Office");
    EXPECT_FALSE(overdue.isDone);
    std::tm dateOnly{};
    dateOnly.tm_mday = 2;
    dateOnly.tm_year = 120;
    dateOnly.tm_isdst = -1;
    EXPECT_EQ(tasks["done-2"].dueEpochSeconds, static_cast<std::int64_t>(std::mktime(&dateOnly)));
    EXPECT_TRUE(tasks["done-2"].isDone);
    EXPECT_EQ(tasks["undated-3"].dueEpochSeconds, std::nullopt);

    std::optional<bool> completed;
    client->complete("overdue-1", [&](bool done) { completed = done; });
    ASSERT_TRUE(turnUntil([&] { return completed.has_value(); }));
    EXPECT_TRUE(*completed);
    EXPECT_TRUE(fetchAll()["overdue-1"].isDone);

    std::optional<bool> unknown;
    client->complete("no-such-task", [&](bool done) { unknown = done; });
    ASSERT_TRUE(turnUntil([&] { return unknown.has_value(); }));
    EXPECT_FALSE(*unknown);

    // The view of the list starts on its own time: add tasks until one is told of.
    int changes = 0;
    const Subscription observation = client->observeChanges([&] { ++changes; });
    bool told = false;
    for (int attempt = 0; attempt < 20 && !told; ++attempt) {
        ASSERT_TRUE(addTask("added-" + std::to_string(attempt)));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        told = turnUntil([&] { return changes > 0 || std::chrono::steady_clock::now() > until; }) && changes > 0;
    }
    EXPECT_TRUE(told) << "no change of the list was told";
    EXPECT_TRUE(fetchAll().contains("added-0"));
}

}  // namespace
}  // namespace nimbrel
