// The volume source on a desktop run, over the sound server's client as the program chooses it, against
// a sound server of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/sources/SystemStatusHub.h"
#include "app/sources/VolumeSource.h"
#include "core/time/ManualTimeSource.h"
#include "platform/ClientSet.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using Phase = SystemSourcePhase;

// The library's choice of server is the test's: the program's own way to a server, here to the test's.
class SoundServerAddress {
public:
    explicit SoundServerAddress(const std::string& address) {
        if (const char* given = std::getenv("PULSE_SERVER")) saved_ = given;
        setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~SoundServerAddress() {
        if (saved_) {
            setenv("PULSE_SERVER", saved_->c_str(), 1);
        } else {
            unsetenv("PULSE_SERVER");
        }
    }
    SoundServerAddress(const SoundServerAddress&) = delete;
    SoundServerAddress& operator=(const SoundServerAddress&) = delete;

private:
    std::optional<std::string> saved_;
};

class VolumeSourceOnSoundServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        if (!server.start()) {
            GTEST_SKIP() << "no sound server for this test: " << server.failure();
        }
        server.kill();
    }

    bool hubReads(Phase phase) {
        return processEventsUntil([&] { return hub->volume().value().phase == phase; });
    }

    TestSoundServer server;
    SoundServerAddress address{server.address()};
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
TEST_F(VolumeSourceOnSoundServerTest, ADesktopRunWithoutAServerShowsNoVolumeUntilTheServerComes) {
    const auto stream = testing_support::listen(*source);
    source->start();
    ASSERT_TRUE(hubReads(Phase::unavailable));
    EXPECT_EQ(hub->volume().value().value, std::nullopt);
    EXPECT_EQ(clients.backends(), (std::vector<std::pair<std::string, std::string>>{{"audio output", "unavailable"},
                                                                                    {"sound server", "unavailable"}}));

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(hubReads(Phase::ready));
    EXPECT_EQ(source->lastState()->deviceName, "One");
    server.kill();
    ASSERT_TRUE(hubReads(Phase::unavailable));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(hubReads(Phase::ready));
    ASSERT_TRUE(server.pactl({"set-sink-volume", "one", "30%"}));
    ASSERT_TRUE(processEventsUntil([&] { return !stream->events.empty(); }));
    EXPECT_EQ(stream->events.size(), 1U) << "only the change after the baseline peeks";
    source->stop();
    // The collector ends on the main loop, so that nothing of it is left behind.
    EXPECT_TRUE(processEventsUntil([&] { return stream->finished; }));
}

}  // namespace
}  // namespace nimbrel
