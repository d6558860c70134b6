// The calendar store's client libraries, opened only when its client is chosen: the installed ones open with
// every function the store's code calls, and when they cannot be opened the chooser takes the simulated
// store, and says why in the log, as the to-do chooser then does.
#include <gtest/gtest.h>

#include <memory>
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
    // What the log line says about it.
    const char* reason;
};

class UnopenedLibrariesTest : public testing::TestWithParam<UnopenedCase> {};

TEST_P(UnopenedLibrariesTest, TheChooserTakesTheSimulatedStoreAndSaysWhy) {
    SimulatedSystem system;
    ClientSet clients({.system = system,
                       .mainExecutor = std::make_shared<ManualExecutor>(),
                       .timeSource = std::make_shared<ManualTimeSource>()});
    const EdsLibraries libraries{GetParam().soname};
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

// libm is on every machine, and has none of the store's functions.
INSTANTIATE_TEST_SUITE_P(
    Libraries, UnopenedLibrariesTest,
    testing::Values(UnopenedCase{"Missing", "libnimbrel-no-such-library.so.1", "libnimbrel-no-such-library.so.1"},
                    UnopenedCase{"WithoutTheFunctions", "libm.so.6", "no function e_cal_client_connect in libm.so.6"}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
