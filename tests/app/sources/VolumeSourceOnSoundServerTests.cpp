// The volume source on a desktop run, over the sound server's client as the program chooses it, against
// a sound server of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/sources/SystemStatusHub.h"
#include "app/sources/VolumeSource.h"
#include "core/time/ManualTimeSource.h"
#include "platform/ClientSet.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/OwnProcess.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using Phase = SystemSourcePhase;

// The volume source over the client set's sound server client, and the test's server at the socket PULSE_SERVER
// names: the library's choice of server is the test's, the program's own way to a server.
struct VolumeSourceRun {
    bool hubReads(Phase phase) {
        return processEventsUntil([&] { return hub->volume().value().phase == phase; });
    }

    TestSoundServer server{std::string(std::getenv("PULSE_SERVER")).substr(std::string_view("unix:").size())};
    std::shared_ptr<QtMainExecutor> mainExecutor = std::make_shared<QtMainExecutor>();
    SimulatedSystem system;
    ClientSet clients{ClientContext{.system = system, .mainExecutor = mainExecutor}};
    ManualTimeSource clock;
    std::shared_ptr<SystemStatusHub> hub = std::make_shared<SystemStatusHub>();
    std::shared_ptr<VolumeSource> source =
        VolumeSource::create(clock, hub, clients.obtain<AudioOutputClient>(), false, *mainExecutor);
};

// Without a sound server a desktop run shows no volume, never a made-up one; the server coming later
// is a silent baseline, and its loss and return are followed without a restart.
// In a process of its own whose PULSE_SERVER names a socket in a folder of the test's own run.
TEST(VolumeSourceOnSoundServerTest, ADesktopRunWithoutAServerShowsNoVolumeUntilTheServerComes) {
    const testing_support::ScratchFolder folder;
    if (testing_support::ranInItsOwnProcess({{"PULSE_SERVER", "unix:" + (folder / "native").string()}})) return;
    testing_support::qtApplication();
    VolumeSourceRun run;
    if (!run.server.start()) GTEST_SKIP() << "no sound server for this test: " << run.server.failure();
    run.server.kill();
    const auto stream = testing_support::listen(*run.source);
    run.source->start();
    ASSERT_TRUE(run.hubReads(Phase::unavailable));
    EXPECT_EQ(run.hub->volume().value().value, std::nullopt);
    EXPECT_EQ(run.clients.backends(),
              (std::vector<std::pair<std::string, std::string>>{{"audio output", "unavailable"},
                                                                {"sound server", "unavailable"}}));

    ASSERT_TRUE(run.server.start());
    ASSERT_TRUE(run.hubReads(Phase::ready));
    EXPECT_EQ(run.source->lastState()->deviceName, "One");
    run.server.kill();
    ASSERT_TRUE(run.hubReads(Phase::unavailable));
    ASSERT_TRUE(run.server.start());
    ASSERT_TRUE(run.hubReads(Phase::ready));
    ASSERT_TRUE(run.server.pactl({"set-sink-volume", "one", "30%"}));
    ASSERT_TRUE(processEventsUntil([&] { return !stream->events.empty(); }));
    EXPECT_EQ(stream->events.size(), 1U) << "only the change after the baseline peeks";
    run.source->stop();
    // The collector ends on the main loop, so that nothing of it is left behind.
    EXPECT_TRUE(processEventsUntil([&] { return stream->finished; }));
}

}  // namespace
}  // namespace nimbrel
