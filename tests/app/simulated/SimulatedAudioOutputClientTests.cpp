/*
 * Checks how simulated audio state reaches a client as output reports, and how the client's writes
 * and the scenario keys change that state. The fixture edits the audio section through the system,
 * the client turns it into an AudioOutputState, and the handler stores it once the manual executor
 * runs. Nothing arrives until runUntilIdle is called, so edits made before it merge into one
 * report. The conversion is also tested alone, without a started client, through outputStateOf,
 * and the keys are tested on a bare state.
 */
#include "platform/simulated/SimulatedAudioOutputClient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedScenarioError.h"
#include "platform/simulated/SimulatedStateKeys.h"
#include "tests/support/CaseName.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct Report {
    AudioOutputState state;
    bool isInitial = false;
    bool operator==(const Report&) const = default;
};

class SimulatedAudioOutputClientTest : public ::testing::Test {
protected:
    void change(const std::function<void(SimulatedAudioState&)>& edit) {
        system.update([&](SimulatedSystemState& state) { edit(state.audio); });
    }
    void start() {
        client.start([this](const AudioOutputState& state, bool isInitial) { reports.push_back({state, isInitial}); });
    }

    // The client is constructed from the system and the executor, so both are declared before it
    // and outlive it.
    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> mainExecutor = std::make_shared<ManualExecutor>();
    SimulatedAudioOutputClient client{system, mainExecutor};
    std::vector<Report> reports;
};

const AudioOutputState speakersAtHalf{
    .deviceName = "Speakers", .scalarVolume = 0.5, .isMuted = false, .isAvailable = true};

TEST_F(SimulatedAudioOutputClientTest, ReportsTheOutputFirstAsInitialThenOncePerTurnOfTheMainLoop) {
    start();
    EXPECT_TRUE(reports.empty()) << "reports reach the handler on the main executor";
    mainExecutor->runUntilIdle();
    EXPECT_EQ(reports, (std::vector<Report>{{speakersAtHalf, true}}));

    // Three edits before the executor runs give a single report of the final state: volume 0.7,
    // not 0.6, and muted.
    change([](SimulatedAudioState& audio) { audio.volume = 0.6; });
    change([](SimulatedAudioState& audio) { audio.volume = 0.7; });
    change([](SimulatedAudioState& audio) { audio.muted = true; });
    mainExecutor->runUntilIdle();
    AudioOutputState changed = speakersAtHalf;
    changed.scalarVolume = 0.7;
    changed.isMuted = true;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], (Report{changed, false}));

    change([](SimulatedAudioState& audio) { audio.outputDevice.reset(); });
    mainExecutor->runUntilIdle();
    // Losing the device is an ordinary report with isInitial false. Its state equals
    // noOutputDevice() although volume 0.7 and mute are still set in the system.
    EXPECT_EQ(reports.back(), (Report{AudioOutputState::noOutputDevice(), false}));

    client.stop();
    // Changed while the client is stopped, so this name is first seen in the initial report of the
    // next start.
    change([](SimulatedAudioState& audio) { audio.outputDevice = "Headphones"; });
    mainExecutor->runUntilIdle();
    EXPECT_EQ(reports.size(), 3u) << "nothing after stop";

    start();
    mainExecutor->runUntilIdle();
    EXPECT_TRUE(reports.back().isInitial) << "a new start begins with an initial report";
    EXPECT_EQ(reports.back().state.deviceName, "Headphones");
}

TEST_F(SimulatedAudioOutputClientTest, StopBeforeTheFirstReportDropsIt) {
    start();
    // The initial report is still waiting on the executor here, and stopping must cancel that one
    // too, not just later ones.
    client.stop();
    mainExecutor->runUntilIdle();
    EXPECT_TRUE(reports.empty());
}

struct OutputCase {
    const char* name;
    SimulatedAudioState audio;
    AudioOutputState reported;
};

class SimulatedAudioOutputStateTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SimulatedAudioOutputStateTest, VolumesFromTheSystemAreClampedOrDropped) {
    SimulatedSystemState state;
    state.audio = GetParam().audio;
    EXPECT_EQ(SimulatedAudioOutputClient::outputStateOf(state), GetParam().reported);
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
using testing_support::infinity;

// A volume outside 0 to 1 is clamped, 1.3 to 1.0 and -0.1 to 0.0, while NaN, infinity and an
// absent volume give no volume at all but leave the device available. An empty device name becomes
// "Audio device"; no device gives the default state, dropping volume and mute.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedAudioOutputStateTest,
    ::testing::Values(
        OutputCase{"NoDevice", {.outputDevice = std::nullopt, .volume = 0.5, .muted = true}, {}},
        OutputCase{"Unnamed", {.outputDevice = "", .volume = 0.25, .muted = true}, {"Audio device", 0.25, true, true}},
        OutputCase{"AboveOne", {.outputDevice = "Out", .volume = 1.3, .muted = false}, {"Out", 1.0, false, true}},
        OutputCase{"BelowZero", {.outputDevice = "Out", .volume = -0.1, .muted = false}, {"Out", 0.0, false, true}},
        OutputCase{
            "NotANumber", {.outputDevice = "Out", .volume = notANumber, .muted = false}, {"Out", {}, false, true}},
        OutputCase{"Infinite", {.outputDevice = "Out", .volume = infinity, .muted = false}, {"Out", {}, false, true}},
        OutputCase{
            "NoVolume", {.outputDevice = "Out", .volume = std::nullopt, .muted = false}, {"Out", {}, false, true}}),
    testing_support::CaseName());

TEST_F(SimulatedAudioOutputClientTest, WritesChangeTheSystemOnlyWhileStartedAndWithADevice) {
    client.setVolume(0.9);
    client.toggleMute();
    EXPECT_EQ(system.state().audio, SimulatedAudioState{}) << "stopped";

    start();
    // The writes build on one another: 1.5 is cut to 1.0 and -2 to 0.0, and NaN must not end up in
    // the state, where 0.0 is expected.
    const std::pair<double, double> writes[] = {{1.5, 1.0}, {-2, 0.0}, {notANumber, 0.0}, {0.3, 0.3}};
    for (const auto& [level, stored] : writes) {
        client.setVolume(level);
        EXPECT_EQ(system.state().audio.volume, stored) << level;
    }
    client.toggleMute();
    EXPECT_TRUE(system.state().audio.muted);
    client.toggleMute();
    EXPECT_FALSE(system.state().audio.muted);

    change([](SimulatedAudioState& audio) { audio.volume.reset(); });
    client.setVolume(0.8);
    EXPECT_EQ(system.state().audio.volume, std::nullopt) << "a device without a volume";

    change([](SimulatedAudioState& audio) { audio.outputDevice.reset(); });
    client.toggleMute();
    EXPECT_FALSE(system.state().audio.muted) << "no device";
}

TEST(SimulatedAudioKeys, SetTheDeviceTheVolumeAndMute) {
    SimulatedSystemState state;
    SimulatedStateKeys::apply(
        nlohmann::json::parse(R"({"audioOutputDevice": "Desk", "audioVolume": 1.25, "audioMuted": true})"), state);
    // The key stores 1.25 as given; clamping to 1.0 happens when the state is turned into a
    // report.
    EXPECT_EQ(state.audio, (SimulatedAudioState{.outputDevice = "Desk", .volume = 1.25, .muted = true}));

    SimulatedStateKeys::apply(nlohmann::json::parse(R"({"audioOutputDevice": null, "audioVolume": null})"), state);
    // Null clears the device and the volume, while mute, which is not named, stays true.
    EXPECT_EQ(state.audio, (SimulatedAudioState{.outputDevice = std::nullopt, .volume = std::nullopt, .muted = true}));

    const std::pair<const char*, const char*> refused[] = {
        {R"({"audioOutputDevice": 3})", "\"audioOutputDevice\" must be a string"},
        {R"({"audioVolume": "loud"})", "\"audioVolume\" must be a number or null"},
        {R"({"audioMuted": null})", "\"audioMuted\" must be true or false"},
    };
    for (const auto& [set, message] : refused) {
        // The try block, rather than EXPECT_THROW, lets the test compare the message as well;
        // ADD_FAILURE reports a text that was accepted.
        try {
            SimulatedStateKeys::apply(nlohmann::json::parse(set), state);
            ADD_FAILURE() << set << " was accepted";
        } catch (const SimulatedScenarioError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace nimbrel
