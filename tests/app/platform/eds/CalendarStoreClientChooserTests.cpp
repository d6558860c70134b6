// The calendar store's client libraries, opened only when its client is chosen: the installed ones open with
// every function the store's code calls, and when they cannot be opened the chooser takes the simulated
// store, and says why in the log, as the to-do chooser then does; so too without GIO, which the store needs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/ClientSet.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/eds/EdsLibraries.h"
#include "platform/eds/TaskListStoreClientChooser.h"
#include "platform/simulated/SimulatedCalendarStoreClient.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/CaseName.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

TEST(EdsLibrariesTest, OpensTheInstalledLibrariesWithEveryFunction) {
    const EdsLibraries& installed = EdsLibraries::installed();
    ASSERT_NE(installed.functions(), nullptr) << installed.failure();
    EXPECT_TRUE(installed.failure().empty());
}

struct UnopenedCase {
    const char* name;
    const char* soname;
    // GIO's libraries in its place, or the installed ones when null.
    const char* gioSoname;
    // What the log line says about it.
    const char* reason;
};

class UnopenedLibrariesTest : public testing::TestWithParam<UnopenedCase> {};

TEST_P(UnopenedLibrariesTest, TheChooserTakesTheSimulatedStoreAndSaysWhy) {
    SimulatedSystem system;
    ClientSet clients({.system = system,
                       .mainExecutor = std::make_shared<ManualExecutor>(),
                       .timeSource = std::make_shared<ManualTimeSource>()});
    std::optional<GioLibraries> gio;
    if (GetParam().gioSoname) gio.emplace(std::initializer_list<const char*>{GetParam().gioSoname});
    const EdsLibraries libraries({GetParam().soname}, gio ? *gio : GioLibraries::installed());
    ASSERT_EQ(libraries.functions(), nullptr);

    testing_support::LogCapture log;
    auto choice = ClientChooser<CalendarStoreClient>::chooseOffered(clients, libraries);

    EXPECT_NE(std::dynamic_pointer_cast<SimulatedCalendarStoreClient>(choice.client), nullptr);
    EXPECT_EQ(choice.backendName(), "simulated");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].type, QtWarningMsg);
    EXPECT_EQ(log.lines[0].category, "com.nimbrel.app.sources");
    EXPECT_NE(log.lines[0].message.find(GetParam().reason), std::string::npos) << log.lines[0].message;
    clients.handIn(choice.client, choice.backendName());
    EXPECT_EQ(clients.obtain<TaskListStoreClient>(), nullptr);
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
