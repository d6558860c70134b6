// The power source on a fake power client, a manual clock and a hand-run main executor: the baseline,
// which changes are announced and which come with the low-battery cue, the hub, wake recovery and the
// capabilities.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/PowerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakePowerClient.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/RecordingSoundCueClient.h"

namespace nimbrel {
namespace {

using ChangeKind = PowerContent::ChangeKind;
using testing_support::PrintTo;
using testing_support::Stream;

// Feeds readings to a power source through a fake client and checks the two places they end up:
// the hub, which takes over every reading, and the event stream, which gets only the changes worth
// announcing. Each announcement is judged from a pair of readings, so a test first starts the
// source with a baseline and then changes it. Work is queued on a hand-run executor, which the
// fixture's helpers drain before a test looks at the results. Two parameterized suites vary the
// pair of readings and the switches, one for the events and one for the sound cue. The remaining
// tests cover sleep, missing services and restarts.
PowerReading onBattery(std::optional<int> percent, bool lowPowerMode = false) {
    return {.hasBattery = true, .isOnACPower = false, .batteryPercent = percent, .isLowPowerModeOn = lowPowerMode};
}

// On the adapter and charging are separate facts: a full or held battery is plugged in without
// charging, which the rows on the power mode rely on.
PowerReading onAdapter(std::optional<int> percent, bool charging = true, bool lowPowerMode = false) {
    return {.hasBattery = true,
            .isOnACPower = true,
            .isCharging = charging,
            .batteryPercent = percent,
            .isLowPowerModeOn = lowPowerMode};
}

SystemStatusHub::PowerSnapshot ready(const PowerReading& reading) {
    return {.phase = SystemSourcePhase::ready, .value = reading};
}

// Members are destroyed in reverse order, so the clock, hub, clients and executor are declared
// before the source that is built on them, and the vector of phases before the subscription whose
// observer writes to it.
class PowerSourceTest : public ::testing::Test {
protected:
    PowerSourceTest() {
        // Moves the clock off its starting point, so an event stamped with that first instant
        // fails the check of its creation time.
        clock.advance(Duration::seconds(100));
        phases = hub.power().addObserver([this](const auto& snapshot) { seen.push_back(snapshot.phase); });
    }
    ~PowerSourceTest() override {
        // Stops the source and runs out its queued work while all the members still exist.
        source.stop();
        main.runUntilIdle();
    }

    // The reading is set before the start because the start takes it as the baseline, and the
    // stream is attached before it so that an event wrongly sent for the baseline would be caught.
    // Each call replaces the stream, so after a restart only the new run's events are counted.
    void startWith(const PowerReading& reading) {
        client.reading = reading;
        received = testing_support::listen(source);
        source.start();
        main.runUntilIdle();
    }
    // Delivers the reading as a notification and drains the executor, so the hub and the stream
    // are settled on return. Setting the client's reading directly, as some tests do, changes the
    // state without telling the source.
    void change(const PowerReading& reading) {
        client.change(reading);
        main.runUntilIdle();
    }
    std::vector<ChangeKind> announced() const {
        std::vector<ChangeKind> kinds;
        for (const HUDEvent& event : received->events) {
            // Throws if an event carries any other content, which fails the test.
            kinds.push_back(std::get<PowerContent>(event.content()).changeKind);
        }
        return kinds;
    }

    ManualExecutor main;
    ManualTimeSource clock;
    SystemStatusHub hub;
    testing_support::FakePowerClient client;
    testing_support::FakeSleepWakeClient sleepWake;
    PowerSource source{clock, hub, client, sleepWake, main};
    std::shared_ptr<Stream> received = std::make_shared<Stream>();
    std::vector<SystemSourcePhase> seen;
    Subscription phases;
};

TEST_F(PowerSourceTest, TheFirstReadingIsASilentBaselineInTheHub) {
    // 15 lies below the warning level of 20, yet nothing is announced, as there is no earlier
    // reading it could have crossed from.
    startWith(onBattery(15));

    EXPECT_EQ(seen, (std::vector{SystemSourcePhase::loading, SystemSourcePhase::ready}));
    EXPECT_EQ(hub.power().value(), ready(onBattery(15)));
    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(source.capabilities(),
              (SourceCapabilities{.sourceID = SourceID::power(), .state = CapabilityState::active}));
}

struct PowerChangeCase {
    const char* name;
    PowerReading before;
    PowerReading after;
    // Does nothing by default, so a row without it runs with the default settings.
    std::function<void(BatteryNotificationSettings&)> configure = [](BatteryNotificationSettings&) {};
    // Empty means that the change must reach the hub and bring no event.
    std::optional<ChangeKind> expected{};
};

class PowerChangeTest : public PowerSourceTest, public ::testing::WithParamInterface<PowerChangeCase> {};

TEST_P(PowerChangeTest, AnnouncesAtMostTheChosenChangeAndTheHubFollowsEveryReading) {
    BatteryNotificationSettings settings;
    GetParam().configure(settings);
    source.setNotificationSettings(settings);
    startWith(GetParam().before);

    change(GetParam().after);

    EXPECT_EQ(hub.power().value(), ready(GetParam().after));
    const auto& expected = GetParam().expected;
    // One reading may bring one event at most, even if it holds two changes.
    ASSERT_EQ(received->events.size(), expected ? 1u : 0u);
    if (!expected) {
        return;
    }
    const HUDEvent& event = received->events.front();
    const bool lowBattery = *expected == ChangeKind::lowBattery;
    EXPECT_EQ(event.sourceID(), SourceID::power());
    EXPECT_EQ(event.kind(), HUDKind::power);
    EXPECT_EQ(event.semanticKey(), "power.state");
    EXPECT_EQ(event.priority(), lowBattery ? HUDPriority::high : HUDPriority::normal);
    // The event describes the state after the change; the earlier reading serves only to choose
    // the kind.
    const PowerReading& after = GetParam().after;
    EXPECT_EQ(event.content(), HUDContent(PowerContent{*expected, after.isOnACPower, after.isCharging,
                                                       after.batteryPercent, after.isLowPowerModeOn}));
    EXPECT_EQ(event.peekDuration(), lowBattery ? Duration::seconds(4) : Duration::milliseconds(2500));
    EXPECT_EQ(event.staleAfter(), Duration::seconds(30));
    EXPECT_EQ(event.createdAt(), clock.now());
    EXPECT_EQ(event.sensitivity(), DataSensitivity::publicState);
}

// A warning needs a step from above the level to the level or below it, ending on battery: 21 to
// 20 warns, 20 to 19 does not, and with a level of 10 it takes 11 to 10. Without an earlier
// percentage there is no step. A change of the power mode is announced only if neither the adapter
// nor the charging changed in the same reading, as the mode may have followed from those. If the
// mode and the level change together, the mode alone is announced.
INSTANTIATE_TEST_SUITE_P(
    Readings, PowerChangeTest,
    ::testing::Values(
        PowerChangeCase{.name = "LevelStepsOntoTheThresholdOnBattery",
                        .before = onBattery(21),
                        .after = onBattery(20),
                        .expected = ChangeKind::lowBattery},
        PowerChangeCase{.name = "LevelAlreadyBelowTheThreshold", .before = onBattery(20), .after = onBattery(19)},
        PowerChangeCase{.name = "LevelCrossesOnTheAdapter", .before = onAdapter(21), .after = onAdapter(20)},
        PowerChangeCase{.name = "LevelCrossesAsTheAdapterIsPulled",
                        .before = onAdapter(21),
                        .after = onBattery(20),
                        .expected = ChangeKind::lowBattery},
        PowerChangeCase{
            .name = "PreviousReadingHadNoPercentage", .before = onBattery(std::nullopt), .after = onBattery(15)},
        PowerChangeCase{.name = "OwnThreshold",
                        .before = onBattery(11),
                        .after = onBattery(10),
                        .configure = [](auto& settings) { settings.lowBatteryThresholdPercent = 10; },
                        .expected = ChangeKind::lowBattery},
        PowerChangeCase{.name = "WarningSwitchedOff",
                        .before = onBattery(21),
                        .after = onBattery(20),
                        .configure = [](auto& settings) { settings.warnOnLowBattery = false; }},
        PowerChangeCase{.name = "LowPowerModeSwitchedOn",
                        .before = onBattery(50),
                        .after = onBattery(50, true),
                        .expected = ChangeKind::lowPowerModeChanged},
        PowerChangeCase{.name = "LowPowerModeSwitchedOff",
                        .before = onAdapter(50, false, true),
                        .after = onAdapter(50, false, false),
                        .expected = ChangeKind::lowPowerModeChanged},
        PowerChangeCase{
            .name = "LowPowerModeTogetherWithUnplugging", .before = onAdapter(50), .after = onBattery(50, true)},
        PowerChangeCase{.name = "LowPowerModeWhileChargingStops",
                        .before = onAdapter(50, true),
                        .after = onAdapter(50, false, true)},
        PowerChangeCase{.name = "LowPowerModeAndCrossingInOneReadingAnnounceOnlyTheMode",
                        .before = onBattery(21),
                        .after = onBattery(20, true),
                        .expected = ChangeKind::lowPowerModeChanged},
        PowerChangeCase{.name = "LowPowerModeGlanceSwitchedOff",
                        .before = onBattery(50),
                        .after = onBattery(50, true),
                        .configure = [](auto& settings) { settings.notifyOnLowPowerMode = false; }},
        PowerChangeCase{
            .name = "PluggingInAndChargingOnlyChangeTheHub", .before = onBattery(30), .after = onAdapter(30)}),
    testing_support::CaseName());

TEST_F(PowerSourceTest, TheWarningFiresAgainOnlyAfterAReadingAboveTheThreshold) {
    startWith(onBattery(21));

    change(onBattery(20));
    change(onBattery(19));
    // The readings at 25 arm the warning again, so the last step from 25 to 20 is a second
    // crossing, while 20 to 19 was none.
    change(onAdapter(25));
    change(onBattery(25));
    change(onBattery(20));

    EXPECT_EQ(announced(), (std::vector{ChangeKind::lowBattery, ChangeKind::lowBattery}));
}

TEST_F(PowerSourceTest, WithNotificationsDisabledNothingIsAnnouncedButTheHubFollows) {
    startWith(onBattery(21));
    source.setNotificationsEnabled(false);

    // Holds two changes that would each be announced otherwise, the crossing from 21 to 20 and the
    // power mode.
    change(onBattery(20, true));

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hub.power().value(), ready(onBattery(20, true)));
}

TEST_F(PowerSourceTest, ACrossingDuringSleepIsNotAnnouncedAfterTheWake) {
    startWith(onBattery(40));
    const int installedAtStart = client.installations;

    // Set without a notification, as the source hears nothing while asleep. The wake reads 18 as a
    // new baseline, so the following 17 starts from below the level. Measured against the old 40
    // it would be announced.
    client.reading = onBattery(18);
    sleepWake.wake();
    main.runUntilIdle();
    // Also shows that notifications arrive again after the wake.
    change(onBattery(17));

    EXPECT_TRUE(received->events.empty());
    EXPECT_EQ(hub.power().value(), ready(onBattery(17)));
    EXPECT_EQ(client.installations, installedAtStart + 1) << "the notifications are installed again after a wake";
}

TEST_F(PowerSourceTest, UnavailableNotificationsAreReportedAndRetriedWhenAsked) {
    client.notificationsAvailable = false;
    startWith(onBattery(60));

    EXPECT_EQ(source.capabilities().state, CapabilityState::failed);
    EXPECT_EQ(source.capabilities().detail, "power notifications unavailable; battery state is frozen");

    client.notificationsAvailable = true;
    // No notification carries this reading. Asking for the capabilities is what retries the
    // installation and reads the state, so the hub must be checked after that call and not before.
    client.reading = onBattery(55);
    EXPECT_EQ(source.capabilities().state, CapabilityState::active);
    EXPECT_EQ(hub.power().value(), ready(onBattery(55))) << "the retry reads the state afresh";
}

// A desktop without the power service, or without the bus it answers on, reads as unavailable, not as a
// failure of the source nor as a computer without battery.
TEST_F(PowerSourceTest, WithoutThePowerServiceTheSourceIsUnavailable) {
    // The missing service takes precedence: the source reads as unsupported in both rounds, also
    // where the notifications alone would make it failed.
    for (const bool notificationsAvailable : {true, false}) {
        client.available = false;
        client.notificationsAvailable = notificationsAvailable;
        startWith(PowerReading{});
        EXPECT_EQ(source.capabilities().state, CapabilityState::unsupported) << notificationsAvailable;
        EXPECT_EQ(source.capabilities().detail, "no power service answers");

        client.available = true;
        client.notificationsAvailable = true;
        // As with the notifications, the question itself makes the source look again; no change is
        // delivered.
        EXPECT_EQ(source.capabilities().state, CapabilityState::active) << "the service came";
        // Each round needs a stopped source, since the next one starts it again.
        source.stop();
    }
}

TEST_F(PowerSourceTest, AComputerWithoutBatterySaysSo) {
    startWith(PowerReading{});

    // No battery is a valid answer, so the phase is ready and only the detail tells the
    // difference.
    EXPECT_EQ(hub.power().value(), ready(PowerReading{}));
    EXPECT_EQ(source.capabilities().detail, "no battery on this computer");
}

TEST_F(PowerSourceTest, StoppingReleasesEverythingAndTheNextStartTakesAFreshBaseline) {
    startWith(onBattery(21));

    source.stop();
    main.runUntilIdle();
    // Would be a crossing from 21 if the source still listened. The hub must stay at its empty
    // snapshot.
    change(onBattery(20));

    // Has to be checked before the restart, which swaps in a new stream.
    EXPECT_TRUE(received->finished);
    EXPECT_EQ(hub.power().value(), SystemStatusHub::PowerSnapshot{});
    EXPECT_EQ(source.capabilities().state, CapabilityState::disabled);

    // Starts at 20 to show that the 21 of the first run is forgotten: compared with it, this
    // reading or the next would bring a warning.
    startWith(onBattery(20));
    change(onBattery(19));
    EXPECT_TRUE(received->events.empty());
}

// The low-battery cue plays with the warning when the glance asks for it, the service is enabled and the
// cue gate is open; nothing else sounds.
struct CueCase {
    // The defaults describe the one case that sounds, a step from 21 to 20 with every switch on,
    // so a row names only what it changes.
    const char* name;
    PowerReading after = onBattery(20);
    bool playSound = true;
    bool serviceEnabled = true;
    bool notificationsEnabled = true;
    std::vector<ChangeKind> expectedEvents{ChangeKind::lowBattery};
    bool expectedCue = true;
};

class PowerCueTest : public PowerSourceTest, public ::testing::WithParamInterface<CueCase> {
protected:
    testing_support::RecordingSoundCueClient cues;
    // Shared with the source, while the test keeps its own handle to switch the service on or off.
    std::shared_ptr<SystemSoundService> sounds = std::make_shared<SystemSoundService>(cues);
};

TEST_P(PowerCueTest, TheLowBatteryCuePlaysOnlyWithTheWarningAndItsSwitches) {
    const CueCase& row = GetParam();
    BatteryNotificationSettings settings;
    settings.playSoundOnLowBattery = row.playSound;
    source.setNotificationSettings(settings);
    source.setSoundService(sounds);
    sounds->setEnabled(row.serviceEnabled);
    startWith(onBattery(21));
    // Switched after the start, so the baseline of 21 is already taken and only the change meets
    // the closed gate.
    source.setNotificationsEnabled(row.notificationsEnabled);

    change(row.after);

    EXPECT_EQ(announced(), row.expectedEvents);
    EXPECT_EQ(cues.calls,
              row.expectedCue ? std::vector<std::string>{"play falling-pair 0.6"} : std::vector<std::string>{});
}

// Turning off the sound or its service silences the cue but keeps the warning, while the closed
// gate drops both. With the power mode in the same reading the warning gives way to the mode's
// event, and its cue goes with it. At 22 the level is not reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerCueTest,
    ::testing::Values(
        CueCase{.name = "WarningWithItsSound"},
        CueCase{.name = "SoundSwitchedOff", .playSound = false, .expectedCue = false},
        CueCase{.name = "ServiceDisabled", .serviceEnabled = false, .expectedCue = false},
        CueCase{.name = "GateClosed", .notificationsEnabled = false, .expectedEvents = {}, .expectedCue = false},
        CueCase{.name = "LowPowerModeInTheSameReading",
                .after = onBattery(20, true),
                .expectedEvents = {ChangeKind::lowPowerModeChanged},
                .expectedCue = false},
        CueCase{.name = "NoCrossing", .after = onBattery(22), .expectedEvents = {}, .expectedCue = false}),
    testing_support::CaseName());

TEST_F(PowerSourceTest, WithoutASoundServiceTheWarningGoesOutSilently) {
    BatteryNotificationSettings settings;
    // The sound is asked for but no service was ever set, so the source has to cope without one
    // and still send the warning.
    settings.playSoundOnLowBattery = true;
    source.setNotificationSettings(settings);
    startWith(onBattery(21));

    change(onBattery(20));

    EXPECT_EQ(announced(), std::vector{ChangeKind::lowBattery});
}

}  // namespace
}  // namespace nimbrel
