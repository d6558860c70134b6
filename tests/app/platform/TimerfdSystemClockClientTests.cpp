// Changes of the wall clock from the kernel's clock-set notice and from the zone file (the local one, or the
// one `TZ` names). Where the kernel refuses the notice (no descriptor to spare), the zone is still watched,
// and a desktop run keeps this client rather than the simulated system's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/ClientSet.h"
#include "platform/clock/SystemClockClientChooser.h"
#include "platform/clock/TimeZoneNameResolver.h"
#include "platform/clock/TimerfdSystemClockClient.h"
#include "platform/files/FileDescriptor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/DescriptorExhaustion.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

TEST(TimerfdSystemClockClientTest, WithoutTheKernelsNoticeTheZoneIsStillWatched) {
    testing_support::qtApplication();
    EXPECT_TRUE(TimerfdSystemClockClient::create()->hearsClockChanges());

    const testing_support::ScratchFolder folder;
    const std::filesystem::path zone = folder / "localtime";
    std::ofstream(zone) << "UTC\n";
    TimerfdSystemClockClient client(FileDescriptor(), zone);
    EXPECT_FALSE(client.hearsClockChanges());
    int changes = 0;
    const Subscription zoneChanges = client.observeTimeZoneChanges([&] { ++changes; });
    std::ofstream(zone, std::ios::app) << "Europe/Paris\n";
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return changes > 0; }));
}

TEST(SystemClockClientChooserTest, ADesktopRunWithoutADescriptorToSpareStillTakesTheDesktopsClock) {
    testing_support::qtApplication();
    SimulatedSystem system;
    ClientSet clients(ClientContext{.system = system, .mainExecutor = std::make_shared<ManualExecutor>()});
    {
        const testing_support::DescriptorExhaustion exhaustion;
        clients.obtain<SystemClockClient>();
    }
    using Named = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(clients.backends(), (Named{{"clock changes", "/etc/localtime (clock sets unheard)"}}));
    EXPECT_EQ(clients.implementations(), (Named{{"clock changes", "nimbrel::TimerfdSystemClockClient"}}));
}

// With `TZ` naming a zone file of its own (in a process whose environment names it from the start), a new zone
// in that file is a new zone of the program's.
TEST(SystemClockClientChooserTest, ADesktopRunWatchesTheZoneFileTZNames) {
    const testing_support::ScratchFolder folder;
    if (testing_support::ranInItsOwnProcess({{"TZ", ":" + (folder / "zone").string()}})) return;
    // The file in the folder of the test's own run.
    const std::filesystem::path zone = std::string(std::getenv("TZ")).substr(1);
    const std::filesystem::path systemZones = TimeZoneNameResolver::zoneFolder;
    std::filesystem::copy_file(systemZones / "Europe/Berlin", zone);
    testing_support::qtApplication();
    SimulatedSystem system;
    ClientSet clients(ClientContext{.system = system, .mainExecutor = std::make_shared<ManualExecutor>()});
    const std::shared_ptr<SystemClockClient> client = clients.obtain<SystemClockClient>();
    int changes = 0;
    const Subscription zoneChanges = client->observeTimeZoneChanges([&] { ++changes; });
    std::filesystem::copy_file(systemZones / "Asia/Tokyo", zone, std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return changes > 0; }));
    using Named = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(clients.backends(), (Named{{"clock changes", "timerfd and the zone file TZ names"}}));
}

}  // namespace
}  // namespace nimbrel
