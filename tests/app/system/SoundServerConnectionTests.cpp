// The program's one sound-server connection, shared by the volume, the audio outputs and the audio route
// as the desktop run chooses them, against a sound server of the test's own; how it finds the server
// again when the server comes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/system/SystemControlService.h"
#include "core/system/SystemControlBackends.h"
#include "platform/ClientSet.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/audio/PulseAudioServerSockets.h"
#include "platform/bluetooth/AudioRouteMonitorChooser.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "platform/simulated/SimulatedSystemControlBackends.h"
#include "platform/system/PulseAudioSystemRoutingBackend.h"
#include "platform/system/SystemControlBackendChoosers.h"
#include "tests/support/QtApplication.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using namespace std::chrono_literals;

// The clients the server counts that this program made.
int programClients(const TestSoundServer& server) {
    std::string clients;
    // A failed query gives -1, which no expected count can match, so it is not taken for a server
    // without clients.
    if (!server.pactl({"list", "clients"}, &clients)) return -1;
    int count = 0;
    // The text searched for has no closing quote, so each name that begins this way counts:
    // "Nimbrel" and "Nimbrel Audio" would give 2. Clients with other names, such as pactl itself,
    // are passed over. Going on from `at + 1` keeps the same match from being found twice.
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
    // Handed in before the first client is obtained, so that the clients made below can share it.
    // The short delays, 50 ms growing to 400 ms at most, let it find the restarted server well
    // within a test's wait.
    clients.handIn(std::make_shared<PulseAudioConnection>(server.address(),
                                                          PulseAudioReconnectDelays{.first = 50ms, .longest = 400ms}),
                   "PulseAudio");

    // Stays empty until the first report, which the wait below tells apart from a report that the
    // output is unavailable.
    std::optional<AudioOutputState> volume;
    clients.obtain<AudioOutputClient>()->start([&](const AudioOutputState& state, bool) { volume = state; });
    std::optional<AudioRouteSnapshot> route;
    const auto routes = clients.obtain<AudioRouteMonitor>();
    routes->start([&](AudioRouteSnapshot snapshot, bool) { route = std::move(snapshot); }, {});
    const auto outputs = clients.obtain<SystemAudioRoutingBackend>();
    // Called directly, this start gives the first list as its result. The volume and the route
    // arrive through their callbacks, so those are waited for.
    const auto listed = outputs->start([](SystemControlBackendEvent) {});
    ASSERT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(listed));
    EXPECT_EQ(std::get<SystemAudioRoutingSnapshot>(listed).outputs.size(), 2U);
    ASSERT_TRUE(processEventsUntil([&] { return volume && volume->isAvailable && route; }));
    // Counted once all three have data. A client that had opened a connection of its own would
    // make this 2 or more.
    EXPECT_EQ(programClients(server), 1);

    server.kill();
    // Both the volume and the route must notice the loss before the server starts again, or their
    // old state could pass for the return.
    ASSERT_TRUE(processEventsUntil([&] { return !volume->isAvailable && !routes->routeEventsAvailable(); }));
    // The last snapshot would otherwise still be here and satisfy the wait below without a new
    // report.
    route.reset();
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(processEventsUntil([&] { return volume->isAvailable && route; }));
    // The outputs are started anew, since the loss of the server ended their monitoring. The
    // volume and the route came back without another start.
    EXPECT_TRUE(std::holds_alternative<SystemAudioRoutingSnapshot>(outputs->start([](SystemControlBackendEvent) {})));
    // Still one client after the return: the shared connection was made again, and the new start
    // of the outputs added none.
    EXPECT_EQ(programClients(server), 1);
    // No facility may have fallen back to another backend, which the checks above would not show
    // by themselves.
    for (const auto& [facility, backend] : clients.backends())
        EXPECT_EQ(backend, "PulseAudio") << facility;
    outputs->stop();
    routes->stop();
}

TEST(SoundServerAddressTest, TheSocketsWatchedForTheServersReturn) {
    struct Case {
        const char* name;
        // No value means that the program was given no address, and the environment decides.
        std::optional<std::string> server;
        std::map<std::string, std::string> environment;
        std::vector<std::filesystem::path> sockets;
    };
    // In the address list the network address is dropped, the part in braces is stripped,
    // `/b/./native` becomes `/b/native`, and the second `/a/native` goes as a repeat. That leaves
    // two sockets, in the order of the list. A relative runtime folder, a relative path and an
    // unclosed brace give no socket.
    const std::vector<Case> cases{
        {"the user's own server", std::nullopt, {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pulse/native"}},
        {"its runtime folder named",
         std::nullopt,
         {{"XDG_RUNTIME_DIR", "/run/user/7"}, {"PULSE_RUNTIME_PATH", "/tmp/p/"}},
         {"/tmp/p/native"}},
        {"no runtime folder", std::nullopt, {{"XDG_RUNTIME_DIR", "run/user/7"}}, {}},
        {"the environment's address list",
         std::nullopt,
         {{"PULSE_SERVER", "tcp:host:4713 {0123abcd}unix:/a/native  /b/./native unix:/a/native"}},
         {"/a/native", "/b/native"}},
        {"the address given before the environment's",
         "unix:/c/native",
         {{"PULSE_SERVER", "/a/native"}, {"XDG_RUNTIME_DIR", "/run/user/7"}},
         {"/c/native"}},
        {"only network addresses", "tcp:[::1]:4713 tcp4:127.0.0.1 relative/native {unclosed/native", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for the process's environment, so that variables set on the machine running
        // the tests have no effect. A name not in the map reads as unset.
        const auto environment = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            return found != c.environment.end() ? std::optional(found->second) : std::nullopt;
        };
        EXPECT_EQ(pulseAudioServerSockets(c.server, environment), c.sockets);
    }
}

// Longer than any test waits: a connection that comes back was not brought back by the back-off.
constexpr PulseAudioReconnectDelays neverByItself{.first = 10min, .longest = 10min};

TEST(SoundServerConnectionTest, TheServersReturnIsNoticedWhenItsSocketAppears) {
    testing_support::qtApplication();
    struct Case {
        const char* name;
        // Where the socket is, below a scratch folder; its folders are made when the server starts.
        std::string socket;
        // When false, the connection is made while neither the server nor the socket's folders
        // exist.
        bool serverAtStart;
        // The socket's folder is removed while the server is away.
        bool folderGoes;
    };
    // The cases that start the server first stand before the third. Without a sound server the
    // skip leaves the whole test there, before the third case meets the ASSERT on its first start.
    for (const Case& c : {Case{"made again where it was", "socket", true, false},
                          Case{"made again in its folder made again", "runtime/pulse/native", true, true},
                          Case{"made in folders that come after the connection", "later/pulse/native", false, false}}) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder scratch;
        // The server gets a fixed socket path, so that it comes back at the address the connection
        // already has.
        TestSoundServer server(scratch / c.socket);
        const auto startServer = [&] {
            // Done before each start, since the folders may be missing at the first one and
            // removed before the second. Folders that exist are left as they are.
            std::filesystem::create_directories((scratch / c.socket).parent_path());
            return server.start();
        };
        if (c.serverAtStart && !startServer()) GTEST_SKIP() << "no sound server for this test: " << server.failure();
        const auto connection = std::make_shared<PulseAudioConnection>(server.address(), neverByItself);
        // The handler ignores the events, because the test asks the connection itself whether it
        // is ready.
        PulseAudioConnection::Attachment attachment(connection, [](const PulseAudioConnectionEvent&) {});
        if (c.serverAtStart) {
            ASSERT_TRUE(processEventsUntil([&] { return connection->isReady(); }));
            server.kill();
            // The server may return only after the connection has seen it go. Otherwise the last
            // wait could be met by the old readiness.
            ASSERT_TRUE(processEventsUntil([&] { return !connection->isReady(); }));
        }
        // Only the innermost folder goes: for `runtime/pulse/native` that is `pulse`, while
        // `runtime` stays.
        if (c.folderGoes) std::filesystem::remove_all((scratch / c.socket).parent_path());
        ASSERT_TRUE(startServer()) << server.failure();
        // Both delays are ten minutes, so within this wait only the socket's appearance can bring
        // the connection up.
        EXPECT_TRUE(processEventsUntil([&] { return connection->isReady(); }));
    }
}

// Retry on the System page, as the page asks for it, once the server is back where no socket can be seen
// to appear (reached through a link that stays in place).
TEST(SoundServerConnectionTest, RetryConnectsAtOnce) {
    testing_support::qtApplication();
    TestSoundServer server;
    if (!server.start()) GTEST_SKIP() << "no sound server for this test: " << server.failure();
    testing_support::ScratchFolder scratch;
    // The link lies in a folder where nothing changes when the server dies and returns, so
    // watching that folder shows nothing. The connection is given the link's path, not the
    // socket's own.
    std::filesystem::create_symlink(*pulseAudioSocketOf(server.address()), scratch / "link");
    const auto connection =
        std::make_shared<PulseAudioConnection>("unix:" + (scratch / "link").string(), neverByItself);
    SimulatedSystem system;
    SystemControlService service(std::make_shared<PulseAudioSystemRoutingBackend>(connection, "Output"),
                                 std::make_shared<SimulatedWiFiPowerBackend>(system),
                                 std::make_shared<QtMainExecutor>(), std::make_shared<SerialThreadExecutor>(),
                                 std::make_shared<SerialThreadExecutor>());
    // Compares only the kind of phase, leaving aside which failure goes with `unavailable`.
    const auto audioPhase = [&] { return service.audio().value().phase.kind; };
    service.start();
    ASSERT_TRUE(processEventsUntil([&] { return audioPhase() == SystemControlPhase::Kind::ready; }));

    server.kill();
    // The service must show the loss before the server starts again, so that the ready phase at
    // the end is the work of the refresh.
    ASSERT_TRUE(processEventsUntil([&] { return audioPhase() == SystemControlPhase::Kind::unavailable; }));
    ASSERT_TRUE(server.start());
    bool done = false;
    service.refresh([&] { done = true; });
    ASSERT_TRUE(processEventsUntil([&] { return done; }));
    // Checked as soon as the refresh reports that it is done, with no further wait: by then the
    // connection must be up and the outputs read again.
    EXPECT_EQ(audioPhase(), SystemControlPhase::Kind::ready);
    EXPECT_EQ(service.audio().value().outputs.size(), 2U);
    service.stop();
}

}  // namespace
}  // namespace nimbrel
