// The audio output client against a real sound server of the test's own, on null outputs.
#include "platform/audio/PulseAudioOutputClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ClientSet.h"
#include "platform/audio/AudioOutputClientChooser.h"
#include "platform/audio/PulseAudioConnectionChooser.h"
#include "platform/executors/QtMainExecutor.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using namespace std::chrono_literals;

// Gives each test a sound server of its own and a client that is not started yet. Reports land in
// `states` and `initialFlags`, which grow together: the flag at an index belongs to the state at
// that index. Tests change the server through `pactl` or the client, then run the event loop until
// the newest report shows the change.
class PulseAudioOutputClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::qtApplication();
        // A skip in SetUp also keeps the test's body from running, so a machine without a usable
        // sound server skips these tests and does not fail them.
        if (!server.start()) {
            GTEST_SKIP() << "no sound server for this test: " << server.failure();
        }
    }

    // Kept apart from SetUp so that a test can first set a volume or kill the server, and so
    // decide what the first report has to say.
    void start() {
        client.start([this](const AudioOutputState& state, bool isInitial) {
            states.push_back(state);
            initialFlags.push_back(isInitial);
        });
    }
    // Waits for a report that satisfies `condition`.
    bool reported(const std::function<bool(const AudioOutputState&)>& condition) {
        // Only the newest report is looked at. A condition that the current state already meets
        // proves nothing about a change, so wait for one that the state before the change fails.
        return processEventsUntil([&] { return !states.empty() && condition(states.back()); });
    }
    static bool near(std::optional<double> volume, double expected) {
        // The server keeps volumes as whole numbers with 65536 for 100 %, so 30 % does not come
        // back as exactly 0.3. Half a percent either way is accepted: 0.3 takes what lies between
        // 0.295 and 0.305. A missing volume is near nothing.
        return volume && *volume > expected - 0.005 && *volume < expected + 0.005;
    }

    TestSoundServer server;
    std::shared_ptr<QtMainExecutor> mainExecutor = std::make_shared<QtMainExecutor>();
    // The address is asked for while the fixture is built, before SetUp starts the server, and
    // `server` has to be declared above for that. The short delays keep the tests that bring a
    // server back from waiting long.
    std::shared_ptr<PulseAudioConnection> connection = std::make_shared<PulseAudioConnection>(
        server.address(), PulseAudioReconnectDelays{.first = 50ms, .longest = 400ms});
    PulseAudioOutputClient client{mainExecutor, connection};
    std::vector<AudioOutputState> states;
    std::vector<bool> initialFlags;
};

TEST_F(PulseAudioOutputClientTest, ReadsTheDefaultOutputAndFollowsChangesMadeByAnotherClient) {
    // Set before the client starts, so the 50 % in the first report can only have been read from
    // the server, not followed as a change.
    ASSERT_TRUE(server.pactl({"set-sink-volume", "one", "50%"}));
    start();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isAvailable; }));
    EXPECT_EQ(initialFlags, std::vector<bool>{true});
    EXPECT_EQ(states.front().deviceName, "One");
    EXPECT_TRUE(near(states.front().scalarVolume, 0.5));
    EXPECT_FALSE(states.front().isMuted);
    EXPECT_EQ(client.listenerFailureStatus(), std::nullopt);

    ASSERT_TRUE(server.pactl({"set-sink-volume", "one", "30%"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return near(state.scalarVolume, 0.3); }));
    ASSERT_TRUE(server.pactl({"set-sink-mute", "one", "1"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isMuted; }));
    EXPECT_FALSE(initialFlags.back());

    // The server allows amplification past 100 %; the client reports it as full volume.
    ASSERT_TRUE(server.pactl({"set-sink-volume", "one", "130%"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.scalarVolume == 1.0; }));

    // A change of another output is not the default's.
    const auto reports = states.size();
    // The unmuting of "one" comes second and serves as a marker: once it is reported, a report
    // caused by "two" would have shown up as well. Exactly one more report therefore means that
    // "two" caused none.
    ASSERT_TRUE(server.pactl({"set-sink-volume", "two", "10%"}));
    ASSERT_TRUE(server.pactl({"set-sink-mute", "one", "0"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return !state.isMuted; }));
    EXPECT_EQ(states.size(), reports + 1);
    EXPECT_EQ(states.back().deviceName, "One");
}

TEST_F(PulseAudioOutputClientTest, WritesReachTheServerAndKeepTheBalance) {
    // Unequal channels, so that the balance can be seen to survive a write.
    ASSERT_TRUE(server.pactl({"set-sink-volume", "one", "50%", "25%"}));
    start();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isAvailable; }));
    EXPECT_TRUE(near(states.back().scalarVolume, 0.5)) << "the loudest channel";

    client.setVolume(0.8);
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return near(state.scalarVolume, 0.8); }));
    std::string volume;
    ASSERT_TRUE(server.pactl({"get-sink-volume", "one"}, &volume));
    // Going from 0.5 to 0.8 multiplies the loudest channel by 1.6, and the other follows by the
    // same factor: 25 % becomes 40 %. Setting both channels to 80 % would fail the second check.
    EXPECT_NE(volume.find("80%"), std::string::npos) << volume;
    EXPECT_NE(volume.find("40%"), std::string::npos) << volume;

    client.setVolume(7.0);
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.scalarVolume == 1.0; }));
    ASSERT_TRUE(server.pactl({"get-sink-volume", "one"}, &volume));
    EXPECT_NE(volume.find("100%"), std::string::npos) << "clamped to 1: " << volume;

    // Each toggle is awaited before the next, so the second one starts from a state the client
    // already knows to be muted.
    client.toggleMute();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isMuted; }));
    std::string mute;
    ASSERT_TRUE(server.pactl({"get-sink-mute", "one"}, &mute));
    EXPECT_EQ(mute, "Mute: yes\n");
    client.toggleMute();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return !state.isMuted; }));
}

TEST_F(PulseAudioOutputClientTest, FollowsTheDefaultWhenItSwitchesOrItsDeviceGoesAndTellsWhatItPlaysThrough) {
    start();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "One"; }));
    EXPECT_EQ(states.back().kind, AudioOutputKind::unknown) << "a null output says nothing of what it is";

    ASSERT_TRUE(server.pactl({"set-default-sink", "two"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "Two"; }));
    client.setVolume(0.2);
    std::string volume;
    // The report is awaited before the server is asked, so that `pactl` reads the volume after the
    // write and not before it.
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return near(state.scalarVolume, 0.2); }));
    ASSERT_TRUE(server.pactl({"get-sink-volume", "two"}, &volume));
    EXPECT_NE(volume.find("20%"), std::string::npos) << "written to the new default: " << volume;

    std::string modules;
    ASSERT_TRUE(server.pactl({"list", "short", "modules"}, &modules));
    // Finds the number of the module that made "two", which unloading needs. Each line of the list
    // starts with that number and a tab, so the text runs from the line break before the match to
    // the next tab: "23" from a line that starts with 23. On the very first line there is no line
    // break, and npos + 1 wraps to 0, the start of the text.
    const auto line = modules.rfind('\n', modules.find("sink_name=two"));
    const std::string module = modules.substr(line + 1, modules.find('\t', line + 1) - line - 1);
    ASSERT_TRUE(server.pactl({"unload-module", QString::fromStdString(module)}));
    // Nobody names a new default here: the server falls back to the output that is left, and the
    // client has to follow that too.
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "One"; }));

    // An output that the server says is headphones reads as headphones.
    ASSERT_TRUE(server.pactl({"load-module", "module-null-sink", "sink_name=phones",
                              "sink_properties='device.description=Phones device.form_factor=headphone'"}));
    // The client reports the default output alone, so the new one has to become the default before
    // its kind can be read.
    ASSERT_TRUE(server.pactl({"set-default-sink", "phones"}));
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "Phones"; }));
    EXPECT_EQ(states.back().kind, AudioOutputKind::headphones);
}

TEST_F(PulseAudioOutputClientTest, ReportsNoOutputWhileTheServerIsGoneAndFindsItAgain) {
    start();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isAvailable; }));

    server.kill();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state == AudioOutputState::noOutputDevice(); }));
    // With no server there is nothing to write to; the client has to get through both calls and
    // still find the server afterwards.
    client.setVolume(0.5);
    client.toggleMute();

    ASSERT_TRUE(server.start());
    // The client is not started again: the same connection finds the server that came back.
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "One"; }));
    EXPECT_EQ(initialFlags.front(), true);
    EXPECT_EQ(std::count(initialFlags.begin(), initialFlags.end(), true), 1) << "only the first report is initial";

    client.stop();
    const auto reports = states.size();
    // A client still running hears the change: once it has, the stopped one would have too.
    PulseAudioOutputClient witness{mainExecutor, connection};
    std::vector<AudioOutputState> witnessed;
    witness.start([&](const AudioOutputState& state, bool) { witnessed.push_back(state); });
    // The witness needs a first report before the mute is changed: it shows that the witness is
    // listening, and `back()` below may not be called on an empty vector.
    ASSERT_TRUE(processEventsUntil([&] { return !witnessed.empty(); }));
    ASSERT_TRUE(server.pactl({"set-sink-mute", "one", "1"}));
    ASSERT_TRUE(processEventsUntil([&] { return witnessed.back().isMuted; }));
    EXPECT_EQ(states.size(), reports) << "nothing after stop";
}

TEST_F(PulseAudioOutputClientTest, StartingWithoutAServerReportsNoOutputFirst) {
    // SetUp has already started the server, so it is taken away before the client first looks for
    // it.
    server.kill();
    start();
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state == AudioOutputState::noOutputDevice(); }));
    // Having no output counts as a first report and carries the initial flag; the client does not
    // hold it back until a server answers.
    EXPECT_EQ(initialFlags, std::vector<bool>{true});
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.isAvailable; }));
}

TEST_F(PulseAudioOutputClientTest, ADesktopRunTakesTheServersClientWithoutAskingTheServer) {
    using Chooser = ClientChooser<AudioOutputClient>;
    SimulatedSystem system;
    ClientSet desktopRun(ClientContext{.system = system, .mainExecutor = mainExecutor});
    desktopRun.handIn(connection, "PulseAudio");
    // This set is marked as simulated and is handed no connection.
    ClientSet simulatedRun(ClientContext{.system = system, .simulatedRun = true, .mainExecutor = mainExecutor});
    EXPECT_EQ(Chooser::choose(simulatedRun).backendName(), "simulated") << "a simulated run";

    // No server at the start: the server's client all the same, reading no output until the server comes.
    server.kill();
    const ClientChoice<AudioOutputClient> desktop = Chooser::choose(desktopRun);
    // The name is asked of the same choice twice, here and after the server has come, and differs:
    // it follows whether the server can be reached and is not fixed when the client is chosen.
    EXPECT_EQ(desktop.backendName(), "unavailable");
    // The chosen client reports into the fixture's `states` so that `reported` can wait on it; the
    // fixture's own client is never started in this test.
    desktop.client->start([this](const AudioOutputState& state, bool) { states.push_back(state); });
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state == AudioOutputState::noOutputDevice(); }));
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(reported([](const AudioOutputState& state) { return state.deviceName == "One"; }));
    EXPECT_EQ(desktop.backendName(), "PulseAudio");
}

}  // namespace
}  // namespace nimbrel
