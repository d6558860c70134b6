// The calendar store's clients on a desktop run, over a real store on the test's private session bus: never
// the simulated store. Without a store on the bus the calendar source and the to-dos read unavailable and
// follow the bus until it can start the store, then read it without a restart; nothing of the store is
// started before a source opens it, not even by asking for access, which is granted while the bus offers
// the store; without the store's libraries they read unavailable, with a line of
// the log saying why, and start nothing. The installed libraries open with every function the store's
// code calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/time/ManualTimeSource.h"
#include "platform/ClientSet.h"
#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/eds/EdsCalendarStoreClient.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/EdsTaskListStoreClient.h"
#include "platform/eds/TaskListStoreClientChooser.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/app/platform/eds/EdsCalendarRun.h"
#include "tests/app/platform/eds/EdsTestStore.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::EdsTestStore;
using testing_support::PrintTo;
using testing_support::processEventsUntil;

using testing_support::edsStoreDeadlineMs;

TEST(EdsLibrariesTest, OpensTheInstalledLibrariesWithEveryFunction) {
    const EdsLibraries& installed = EdsLibraries::installed();
    ASSERT_NE(installed.functions(), nullptr) << installed.failure();
    EXPECT_TRUE(installed.failure().empty());
}

// The program's clients as a desktop run chooses them.
class CalendarStoreOnDesktopTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_support::qtApplication();
        store = &EdsTestStore::shared();
    }

    // The name the diagnostics report gives the facility's backend.
    std::string backend(const std::string& facility) const {
        for (const auto& [named, name] : clients.backends()) {
            if (named == facility) return name;
        }
        return "";
    }
    // What a read of the task lists answers.
    std::optional<TaskListStoreClient::Tasks> readTasks(TaskListStoreClient& tasks) {
        std::optional<TaskListStoreClient::Tasks> answered;
        tasks.readTasks([&](TaskListStoreClient::Tasks read) { answered.emplace(std::move(read)); });
        processEventsUntil([&] { return answered.has_value(); }, edsStoreDeadlineMs);
        return answered;
    }

    // The bus offers the store, and nothing of it runs or is still to be started by an earlier test's
    // connections: those fail while the store is withdrawn, and what they started before ends.
    static void offerTheStoreAtRest() {
        store->withdrawServices();
        store->awaitConnectionsAskedBefore();
        store->stopServices({""});
        store->offerServices();
    }

    static inline EdsTestStore* store = nullptr;
    SimulatedSystem system;
    ClientSet clients{{.system = system,
                       .buses = {DesktopBus::settledOn(QDBusConnection::sessionBus()), DesktopBus::absent()},
                       .mainExecutor = std::make_shared<QtMainExecutor>(),
                       .timeSource = std::make_shared<ManualTimeSource>()}};
};

TEST_F(CalendarStoreOnDesktopTest, ReadsUnavailableWithoutAStoreAndReadsTheStoreOnceTheBusCanStartIt) {
    store->withdrawServices();
    const std::shared_ptr<CalendarStoreClient> calendars = clients.obtain<CalendarStoreClient>();
    const std::shared_ptr<TaskListStoreClient> tasks = clients.obtain<TaskListStoreClient>();
    ASSERT_NE(std::dynamic_pointer_cast<EdsCalendarStoreClient>(calendars), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<EdsTaskListStoreClient>(tasks), nullptr);
    const testing_support::EdsCalendarRun run(calendars, "Arrival");

    ASSERT_TRUE(processEventsUntil([&] { return run.source->capabilities().state == CapabilityState::failed; },
                                   edsStoreDeadlineMs));
    EXPECT_EQ(run.source->capabilities().detail, "no calendar store on this desktop");
    EXPECT_EQ(run.source->hub().sourceState().value(), CalendarHub::SourceState::denied);
    EXPECT_EQ(calendars->access(), CalendarStoreClient::Access::denied);
    EXPECT_FALSE(tasks->isAvailable());
    EXPECT_EQ(readTasks(*tasks), std::optional<TaskListStoreClient::Tasks>(std::in_place));
    EXPECT_EQ(backend("calendar store"), "unavailable");
    EXPECT_EQ(backend("to-do application"), "unavailable");

    // The store's files are installed: the bus can start it, and the source's session does.
    store->offerServices();
    ASSERT_TRUE(processEventsUntil([&] { return calendars->access() == CalendarStoreClient::Access::authorized; },
                                   edsStoreDeadlineMs));
    store->startServices();
    const std::string arrival = store->addCalendar("Arrival", "#2266aa");
    store->addEvent(arrival, testing_support::vevent("welcome", "Welcome", "20300612T090000Z", "20300612T093000Z"));
    ASSERT_TRUE(run.waitForUpcoming({{"Welcome", testing_support::edsAt(9)}})) << run.upcoming().size();
    EXPECT_EQ(run.source->capabilities().state, CapabilityState::active);
    EXPECT_TRUE(tasks->isAvailable());
    const std::optional<TaskListStoreClient::Tasks> read = readTasks(*tasks);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->has_value());
    EXPECT_EQ(backend("calendar store"), "Evolution Data Server");
    EXPECT_EQ(backend("to-do application"), "Evolution Data Server");
}

TEST_F(CalendarStoreOnDesktopTest, StartsNothingOfTheStoreUntilASourceOpensIt) {
    offerTheStoreAtRest();
    const std::shared_ptr<CalendarStoreClient> calendars = clients.obtain<CalendarStoreClient>();
    const std::shared_ptr<TaskListStoreClient> tasks = clients.obtain<TaskListStoreClient>();
    // A watch made after the clients' hears its answers after theirs.
    const DBusNameOwnerWatch later(DesktopBus::settledOn(QDBusConnection::sessionBus()),
                                   QLatin1String(EdsTestStore::registryName), DBusNameOwnerWatch::Startable::counted);
    ASSERT_TRUE(processEventsUntil([&] { return later.hasAnswered(); }, edsStoreDeadlineMs));
    ASSERT_TRUE(later.isPresent());
    EXPECT_EQ(calendars->access(), CalendarStoreClient::Access::notDetermined);
    EXPECT_TRUE(tasks->isAvailable());
    EXPECT_FALSE(store->isRunning(EdsTestStore::registryName));
    EXPECT_FALSE(store->isRunning(EdsTestStore::factoryName));

    calendars->open();
    ASSERT_TRUE(processEventsUntil([&] { return calendars->access() == CalendarStoreClient::Access::authorized; },
                                   edsStoreDeadlineMs));
    EXPECT_TRUE(store->isRunning(EdsTestStore::registryName));
}

TEST_F(CalendarStoreOnDesktopTest, GrantsAccessWhileTheBusOffersTheStoreAndStartsNothingOfIt) {
    offerTheStoreAtRest();
    const std::shared_ptr<CalendarStoreClient> calendars = clients.obtain<CalendarStoreClient>();
    std::vector<bool> granted;
    const auto ask = [&] {
        const std::size_t before = granted.size();
        calendars->requestAccess([&](bool answer) { granted.push_back(answer); });
        return processEventsUntil([&] { return granted.size() == before + 1; }, edsStoreDeadlineMs);
    };

    // Asked for before and after the bus has said whether it offers the store.
    ASSERT_TRUE(ask());
    ASSERT_TRUE(ask());
    EXPECT_EQ(granted, (std::vector<bool>{true, true}));
    EXPECT_EQ(calendars->access(), CalendarStoreClient::Access::authorized);
    for (const char* service : {EdsTestStore::registryName, EdsTestStore::factoryName, EdsTestStore::addressBookName}) {
        EXPECT_FALSE(store->isRunning(service)) << service;
    }

    store->withdrawServices();
    ASSERT_TRUE(processEventsUntil([&] { return calendars->access() == CalendarStoreClient::Access::denied; },
                                   edsStoreDeadlineMs));
    ASSERT_TRUE(ask());
    EXPECT_FALSE(granted.back());

    // Opened by a source, the store is started, and access is granted once it answers.
    store->offerServices();
    ASSERT_TRUE(processEventsUntil([&] { return calendars->access() == CalendarStoreClient::Access::authorized; },
                                   edsStoreDeadlineMs));
    EXPECT_FALSE(store->isRunning(EdsTestStore::registryName));
    calendars->open();
    ASSERT_TRUE(ask());
    EXPECT_TRUE(granted.back());
    EXPECT_EQ(calendars->access(), CalendarStoreClient::Access::authorized);
    EXPECT_TRUE(store->isRunning(EdsTestStore::registryName));
}

struct UnopenedCase {
    const char* name;
    const char* soname;
    // GIO's libraries in its place, or the installed ones when null.
    const char* gioSoname;
    // What the log line says about it.
    const char* reason;
};

class UnopenedLibrariesTest : public CalendarStoreOnDesktopTest, public testing::WithParamInterface<UnopenedCase> {};

TEST_P(UnopenedLibrariesTest, TheStoreReadsUnavailableAndNothingStartsIt) {
    offerTheStoreAtRest();
    std::optional<GioLibraries> gio;
    if (GetParam().gioSoname) gio.emplace(std::initializer_list<const char*>{GetParam().gioSoname});
    const EdsLibraries libraries({GetParam().soname}, gio ? *gio : GioLibraries::installed());
    ASSERT_EQ(libraries.functions(), nullptr);

    testing_support::LogCapture log;
    // Written on the store's thread, read here after its answer has been posted to this one.
    std::optional<std::thread::id> openedOn;
    const auto connection = std::make_shared<EdsCalendarStoreConnection>(
        std::make_shared<QtMainExecutor>(), DesktopBus::settledOn(QDBusConnection::sessionBus()),
        [&]() -> const EdsLibraries& {
            openedOn = std::this_thread::get_id();
            return libraries;
        });
    EdsCalendarStoreClient calendars(connection);
    const EdsTaskListStoreClient tasks(connection);
    calendars.open();

    ASSERT_TRUE(processEventsUntil([&] { return calendars.unavailableDetail().has_value(); }, edsStoreDeadlineMs));
    EXPECT_EQ(calendars.unavailableDetail(), EdsCalendarStoreConnection::librariesMissingDetail);
    EXPECT_EQ(calendars.access(), CalendarStoreClient::Access::denied);
    EXPECT_FALSE(tasks.isAvailable());
    const std::vector<testing_support::LogLine> lines = log.lines();
    const auto said = std::find_if(lines.begin(), lines.end(), [](const testing_support::LogLine& line) {
        return line.message.find("libraries could not be opened:") != std::string::npos;
    });
    ASSERT_NE(said, lines.end());
    EXPECT_EQ(said->type, QtWarningMsg);
    EXPECT_EQ(said->category, "com.nimbrel.app.sources");
    EXPECT_NE(said->message.find(GetParam().reason), std::string::npos) << said->message;
    EXPECT_FALSE(store->isRunning(EdsTestStore::registryName));
    // Mapping the libraries takes a while: never on the main thread.
    ASSERT_TRUE(openedOn.has_value());
    EXPECT_NE(*openedOn, std::this_thread::get_id());
}

// libm is on every machine, and has none of the store's functions, nor GIO's.
INSTANTIATE_TEST_SUITE_P(
    Libraries, UnopenedLibrariesTest,
    testing::Values(UnopenedCase{"Missing", "libnimbrel-no-such-library.so.1", nullptr,
                                 "libnimbrel-no-such-library.so.1"},
                    UnopenedCase{"WithoutTheFunctions", "libm.so.6", nullptr, "libm.so.6 lacks e_cal_client_connect"},
                    UnopenedCase{"WithoutGIO", "libm.so.6", "libm.so.6", "libm.so.6 lacks g_app_info_get_all"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
