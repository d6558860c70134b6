// One source flooding the program with changes, through the coordinator's pump, the router and the
// store, while the volume changes. A flood that holds no peek (the battery's reading moving without
// crossing a threshold) leaves the volume's peek on time. A flood that holds one (a headset connecting
// and disconnecting 200 times a second) renews its own peek with every update, so the volume change,
// of the same priority, waits behind it and is dropped once it is stale (5 s), as the router's rules
// have it; nothing piles up meanwhile, and the volume peeks again as soon as the flood ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;
using testing_support::PrintTo;

constexpr Duration floodStep = Duration::milliseconds(5);

AudioOutputState speakersAtLevel(double volume) {
    return {.deviceName = "Speakers", .scalarVolume = volume, .isMuted = false, .isAvailable = true};
}

// A laptop on battery with some charge, neither low nor in Low Power Mode.
PowerReading batteryCharge(int percent) {
    return {.hasBattery = true, .batteryPercent = percent};
}

struct FloodCase {
    std::string name;
    // Readies the flooding source before the program starts.
    std::function<void(AppEnvironmentHarness&)> prepare;
    // One change of the flooding source, `step` counting from 0.
    std::function<void(AppEnvironmentHarness&, int step)> change;
    // Whether the flood holds a peek of its own, which the volume change then waits behind.
    bool holdsAPeek;
};

class FloodInTheProgramTest : public ::testing::TestWithParam<FloodCase> {
protected:
    void SetUp() override {
        GetParam().prepare(harness);
        harness.startAndSettle();
        harness.audio->report(speakersAtLevel(0.5), true);
        harness.run();
    }

    void flood() {
        GetParam().change(harness, step++);
        harness.advance(floodStep);
    }
    long volumePresentations() const { return std::ranges::count(presented, std::string("volume.default")); }

    AppEnvironmentHarness harness;
    std::vector<std::string> presented;
    const Subscription presentations = harness.store().addPresentationObserver(
        [this](const HUDEvent& event) { presented.push_back(event.semanticKey()); });
    int step = 0;
};

TEST_P(FloodInTheProgramTest, TheVolumePeeksUnlessTheFloodHoldsThePeekUntilTheVolumeIsStale) {
    // A second of flood before the volume changes, and the flood goes on.
    for (int flooded = 0; flooded < 200; ++flooded)
        flood();
    harness.audio->report(speakersAtLevel(0.8));
    harness.run();
    const RouterDiagnostics before = harness.routerCounters();
    for (int flooded = 0; flooded < 1200 && volumePresentations() == 0; ++flooded)
        flood();

    if (!GetParam().holdsAPeek) {
        EXPECT_EQ(volumePresentations(), 1);
        EXPECT_EQ(step, 200) << "at once, however busy the flood keeps the main loop";
        return;
    }
    EXPECT_EQ(volumePresentations(), 0);
    EXPECT_EQ(harness.activeEvent()->kind(), HUDKind::audioActivity) << "every update renews the headset's peek";
    EXPECT_EQ(harness.routerCounters().droppedStale, before.droppedStale + 1) << "the volume change, once stale";
    EXPECT_EQ(harness.routerCounters().enqueued, before.enqueued) << "the flood's events merge into its shown one";

    // The flood ends: its peek ends after its own time and the next volume change peeks at once.
    harness.advance(Duration::seconds(3));
    harness.audio->report(speakersAtLevel(0.3));
    harness.run();
    EXPECT_EQ(volumePresentations(), 1);
    EXPECT_EQ(harness.activeEvent()->semanticKey(), "volume.default");
}

INSTANTIATE_TEST_SUITE_P(
    Floods, FloodInTheProgramTest,
    ::testing::Values(FloodCase{
                          .name = "BatteryReadings",
                          .prepare = [](AppEnvironmentHarness& harness) { harness.power->reading = batteryCharge(80); },
                          .change = [](AppEnvironmentHarness& harness,
                                       int step) { harness.power->change(batteryCharge(step % 2 == 0 ? 81 : 80)); },
                          .holdsAPeek = false},
                      FloodCase{.name = "FlappingHeadset",
                                .prepare =
                                    [](AppEnvironmentHarness& harness) {
                                        harness.edit([](SettingsSchema& s) { s.sources.bluetoothAudioEnabled = true; });
                                        harness.simulatedSystem.update([](SimulatedSystemState& state) {
                                            state.bluetooth.devices = {
                                                {.address = "AA:BB:CC:DD:EE:01", .name = "Studio Headphones"}};
                                        });
                                    },
                                .change =
                                    [](AppEnvironmentHarness& harness, int step) {
                                        harness.simulatedSystem.update([step](SimulatedSystemState& state) {
                                            state.bluetooth.devices.front().connected = step % 2 == 0;
                                        });
                                    },
                                .holdsAPeek = true}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
