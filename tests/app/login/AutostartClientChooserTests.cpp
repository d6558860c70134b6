// A desktop run's autostart entry is the autostart entry, written through the program's files, and never the
// simulated run's item in memory: a desktop run without those files is a mistake, not a simulated item.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/ClientSet.h"
#include "platform/files/LocalFileSystemClient.h"
#include "platform/login/AutostartClientChooser.h"
#include "platform/simulated/SimulatedSystem.h"

namespace nimbrel {
namespace {

using Named = std::vector<std::pair<std::string, std::string>>;

TEST(AutostartClientChooserTest, ADesktopRunTakesTheAutostartEntryAndNeedsTheProgramsFiles) {
    SimulatedSystem system;
    const auto mainExecutor = std::make_shared<ManualExecutor>();
    ClientSet withFiles(ClientContext{.system = system,
                                      .mainExecutor = mainExecutor,
                                      .files = std::make_shared<LocalFileSystemClient>()});
    withFiles.obtain<AutostartClient>();
    EXPECT_EQ(withFiles.backends(), (Named{{"autostart", "XDG autostart"}}));
    EXPECT_EQ(withFiles.implementations(), (Named{{"autostart", "nimbrel::XdgAutostartClient"}}));

    ClientSet withoutFiles(ClientContext{.system = system, .mainExecutor = mainExecutor});
    EXPECT_THROW(withoutFiles.obtain<AutostartClient>(), std::logic_error);

    ClientSet simulatedRun(ClientContext{.system = system, .simulatedRun = true, .mainExecutor = mainExecutor});
    simulatedRun.obtain<AutostartClient>();
    EXPECT_EQ(simulatedRun.backends(), (Named{{"autostart", "simulated"}}));
}

}  // namespace
}  // namespace nimbrel
