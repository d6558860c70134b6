// The program's one sound-server connection, shared by the volume, the audio outputs and the audio route
// as the desktop run chooses them, against a sound server of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/system/SystemControlBackends.h"
#include "platform/AudioOutputClientChooser.h"
#include "platform/ClientSet.h"
#include "platform/PulseAudioConnectionChooser.h"
#include "platform/QtMainExecutor.h"
#include "platform/bluetooth/AudioRouteMonitorChooser.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/system/SystemControlBackendChoosers.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using namespace std::chrono_literals;

// The clients the server counts that this program made.
int programClients(const TestSoundServer& server) {
    std::string clients;
    if (!server.pactl({"list", "clients"}, &clients)) return -1;
    int count = 0;
    for (std::size_t at = clients.find("application.name = \"Nimbrel"); at != std::string::npos;
         at = clients.find("application.name = \"Nimbrel", at + 1)) {
        ++count;
    }
    return count;
}

TEST(SoundServerConnectionTest, OneConnectionServesTheVolumeTheOutputsAndTheRouteThroughTheServersReturn) {
    testing_support::qtApplication();
    TestSoundServer server;
    if (!server.start()) GTEST_SKIP() << "no sound server for this test: " << server.failure();
    const auto mainExecutor = std::make_shared<QtMainExecutor>();
    SimulatedSystem system;
    ClientSet clients(ClientContext{.system = system, .mainExecutor = mainExecutor});
    clients.handIn(std::make_shared<PulseAudioConnection>(server.address(),
                                                          PulseAudioReconnectDelays{.first = 50ms, .longest = 400ms}),
                   "PulseAudio");

    std::optional<AudioOutputState> volume;
    clients.obtain<AudioOutputClient>()->start([&](const AudioOutputState& state, bool) { volume = state; });
    std::optional<AudioRouteSnapshot> route;
    const auto routes = clients.obtain<AudioRouteMonitor>();
    routes->start([&](AudioRouteSnapshot snapshot, bool) { route = std::move(snapshot); }, {});
    const auto outputs = clients.obtain<SystemAudioRoutingBackend>();
    const auto listed = outputs->start([](SystemControlBackendEvent) {});
    ASSERT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(listed));
    EXPECT_EQ(std::get<SystemAudioRoutingSnapshot>(listed).outputs.size(), 2U);
    ASSERT_TRUE(processEventsUntil([&] { return volume && volume->isAvailable && route; }));
    EXPECT_EQ(programClients(server), 1);

    server.kill();
    ASSERT_TRUE(processEventsUntil([&] { return !volume->isAvailable && !routes->routeEventsAvailable(); }));
    route.reset();
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(processEventsUntil([&] { return volume->isAvailable && route; }));
    EXPECT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(outputs->start([](SystemControlBackendEvent) {})));
    EXPECT_EQ(programClients(server), 1);
    for (const auto& [facility, backend] : clients.backends())
        EXPECT_EQ(backend, "PulseAudio") << facility;
    outputs->stop();
    routes->stop();
}

}  // namespace
}  // namespace nimbrel
