// The Bluetooth audio source on a manual clock and a hand-run main executor, over the simulated system's
// Bluetooth and a route monitor the test drives: the quiet baseline, announcements and their gate, late
// names, battery re-reads and warnings, the host and access coming and going, and wakes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/simulated/SimulatedBluetoothClient.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeAudioRouteMonitor.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using Phase = SystemSourcePhase;
using State = BluetoothAudioContent::ConnectionState;

// Written in capitals, while the semantic keys expected below carry the address in lower case.
constexpr const char* headsetAddress = "AA:BB:CC:DD:EE:01";

class RecordingCues final : public SystemSoundPlaying {
public:
    void play(SystemSoundIntent intent) override { played.push_back(intent); }
    std::vector<SystemSoundIntent> played;
};

// Holds a source wired to simulated parts. Nothing moves by itself: work waits in main until
// runUntilIdle(), and time passes only through advance(), so the helpers below end by draining the
// executor and a test can check results right after them.
class BluetoothAudioSourceTest : public ::testing::Test {
protected:
    BluetoothAudioSourceTest() {
        testing_support::qtApplication();
        source->setSoundService(cues);
    }
    ~BluetoothAudioSourceTest() override {
        // Stopping may leave work on the executor; it is drained here while the members it may use
        // are still alive.
        source->stop();
        main->runUntilIdle();
    }

    void startSource() {
        // Listening starts before the source does, so events sent during the start would be caught
        // as well. takeEvents() needs this stream, so it may be called only after startSource().
        received = testing_support::listen(*source);
        source->start();
        main->runUntilIdle();
    }
    void change(const std::function<void(SimulatedBluetoothState&)>& edit) {
        system.update([&](SimulatedSystemState& state) { edit(state.bluetooth); });
        main->runUntilIdle();
    }
    // Adds a device or replaces the one with the same address. Both happen in a single update, so
    // a replaced device is never seen as missing in between. The old entry is erased before the
    // move because the comparison still reads device.address.
    void setDevice(SimulatedBluetoothDevice device) {
        change([&](SimulatedBluetoothState& bluetooth) {
            std::erase_if(bluetooth.devices, [&](const auto& d) { return d.address == device.address; });
            bluetooth.devices.push_back(std::move(device));
        });
    }
    void advance(Duration duration) {
        clock.advance(duration);
        main->runUntilIdle();
    }
    // Empties the list as it returns it, so each call gives only the events since the one before,
    // and an unexpected event fails the next check that counts them.
    std::vector<HUDEvent> takeEvents() { return std::exchange(received->events, {}); }
    // std::get throws when the event holds another kind of content, which fails the test at that
    // point.
    static BluetoothAudioContent content(const HUDEvent& event) {
        return std::get<BluetoothAudioContent>(event.content());
    }
    SystemStatusHub::BluetoothSnapshot hubList() const { return hub->bluetooth().value(); }

    static SimulatedBluetoothDevice headset(bool connected, std::optional<int> battery = std::nullopt) {
        return {.address = headsetAddress, .name = "Studio Headphones", .connected = connected, .battery = battery};
    }

    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    ManualTimeSource clock;
    SimulatedSystem system;
    const std::shared_ptr<SimulatedBluetoothClient> client = std::make_shared<SimulatedBluetoothClient>(system, main);
    const std::shared_ptr<testing_support::FakeAudioRouteMonitor> routes =
        std::make_shared<testing_support::FakeAudioRouteMonitor>();
    const std::shared_ptr<testing_support::FakeSleepWakeClient> wakes =
        std::make_shared<testing_support::FakeSleepWakeClient>();
    const std::shared_ptr<SystemStatusHub> hub = std::make_shared<SystemStatusHub>();
    const std::shared_ptr<RecordingCues> cues = std::make_shared<RecordingCues>();
    // Declared after the clock, the hub, the clients and the executor, so it is released before
    // them; the clock and the executor are passed as plain objects, not as shared pointers.
    std::shared_ptr<BluetoothAudioSource> source =
        BluetoothAudioSource::create(clock, hub, client, routes, wakes, *main);
    std::shared_ptr<testing_support::Stream> received;
};

// The speaker is connected before the start and so belongs to the baseline: it is in the list but
// makes no event. The headset comes later and is announced on connecting and on leaving.
TEST_F(BluetoothAudioSourceTest, AHeadsetConnectedAtStartIsQuietAndItsConnectionAndDisconnectionAreAnnounced) {
    setDevice({.address = "11:22:33:44:55:66", .name = "Desk Speaker", .minorClass = 5, .connected = true});
    startSource();
    EXPECT_TRUE(takeEvents().empty());
    ASSERT_EQ(hubList().phase, Phase::ready);
    ASSERT_EQ(hubList().value->size(), 1U);
    EXPECT_EQ(hubList().value->front().symbolName, "hifispeaker.fill");

    advance(Duration::seconds(6));
    setDevice(headset(true, 80));
    std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    const HUDEvent& connected = events.front();
    EXPECT_EQ(connected.semanticKey(), "bluetooth.address:aa:bb:cc:dd:ee:01");
    EXPECT_EQ(connected.kind(), HUDKind::audioActivity);
    EXPECT_EQ(connected.priority(), HUDPriority::normal);
    EXPECT_EQ(connected.peekDuration(), Duration::milliseconds(2500));
    EXPECT_EQ(connected.staleAfter(), Duration::seconds(30));
    EXPECT_EQ(connected.sensitivity(), DataSensitivity::personalMetadata);
    EXPECT_TRUE(connected.actions().empty());
    EXPECT_EQ(content(connected), (BluetoothAudioContent{.deviceName = "Studio Headphones",
                                                         .connectionState = State::connected,
                                                         .symbolName = "headphones",
                                                         .battery = {80, std::nullopt, std::nullopt, std::nullopt}}));
    EXPECT_EQ(hubList().value->size(), 2U);
    // Sorted by name.
    EXPECT_EQ(hubList().value->front().deviceName, "Desk Speaker");

    setDevice(headset(false));
    // The reference named connected points into the old vector, so its checks have to come before
    // this assignment.
    events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(content(events.front()).connectionState, State::disconnected);
    EXPECT_FALSE(content(events.front()).battery.hasAnyValue());
    // A disconnected device leaves the list, although the simulated system still holds it as a
    // known device; the speaker remains.
    EXPECT_EQ(hubList().value->size(), 1U);
}

TEST_F(BluetoothAudioSourceTest, AReplayOfABaselineDeviceIsSuppressedOnceAndAReconnectionIsAnnounced) {
    setDevice(headset(true));
    startSource();
    // The service tells of the connection again while the baseline holds.
    setDevice(headset(false));
    EXPECT_EQ(takeEvents().size(), 1U) << "the disconnection";
    // The clock has not moved since the start, so it is the disconnection, not the passing of
    // time, that lets this connection be announced.
    setDevice(headset(true));
    EXPECT_EQ(takeEvents().size(), 1U) << "the disconnection ended the baseline for it";
}

TEST_F(BluetoothAudioSourceTest, ALateNameGivesTheConnectionItsEvidenceAndNoNameLetsItExpire) {
    startSource();
    // Two devices alike but for their address, both without a name. One gets its name later and
    // the other never does, so the name alone decides which is announced.
    setDevice({.address = "AA:BB:CC:DD:EE:02", .name = std::nullopt, .majorClass = 31, .connected = true});
    setDevice({.address = "AA:BB:CC:DD:EE:03", .name = std::nullopt, .majorClass = 31, .connected = true});
    advance(Duration::milliseconds(900));
    EXPECT_TRUE(takeEvents().empty());

    // The event comes with this update, without moving the clock: the name arriving is enough, and
    // no further retry has to fall due.
    setDevice({.address = "AA:BB:CC:DD:EE:02", .name = "Travel Earbuds", .majorClass = 31, .connected = true});
    std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(content(events.front()).deviceName, "Travel Earbuds");

    // Time enough for what is still pending on the second device to run out without an event.
    advance(Duration::seconds(10));
    EXPECT_TRUE(takeEvents().empty()) << "the nameless device of no audio class is never announced";
}

TEST_F(BluetoothAudioSourceTest, BatteryLevelsThatArriveAfterTheConnectionAreAnnouncedByTheRetry) {
    startSource();
    setDevice(headset(true));
    ASSERT_EQ(takeEvents().size(), 1U);
    // A first stretch with still no level: looking again must not repeat the connection's event.
    advance(Duration::milliseconds(700));
    EXPECT_TRUE(takeEvents().empty()) << "no level yet";

    setDevice(headset(true, 64));
    // By now 700 + 900 = 1600 ms have passed since the connection. Events are taken only after
    // both the new level and this wait, so the count of one shows that the level is told once, and
    // under the connection's own key.
    advance(Duration::milliseconds(900));
    const std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(content(events.front()).battery.single(), 64);
    EXPECT_EQ(events.front().semanticKey(), "bluetooth.address:aa:bb:cc:dd:ee:01");
}

TEST_F(BluetoothAudioSourceTest, BatteryFallingThroughTheThresholdWarnsOncePerConnectionWithTheCue) {
    BluetoothNotificationSettings settings;
    settings.playSoundOnLowBattery = true;
    source->setNotificationSettings(settings);
    // Connected before the start, so there is no connection event to mix with the warning. A level
    // of 30 does not warn and 20 does, so the threshold lies between them, or at 20 itself.
    setDevice(headset(true, 30));
    startSource();

    advance(BluetoothAudioSource::batteryWatchPeriod);
    EXPECT_TRUE(takeEvents().empty());

    setDevice(headset(true, 20));
    EXPECT_EQ(hubList().value->front().connectionState, State::lowBattery) << "the list shows the level at once";
    EXPECT_TRUE(takeEvents().empty()) << "the warning waits for the watch";
    // The list follows the device's change directly, while the warning is decided when the watch
    // next runs, one full period later.
    advance(BluetoothAudioSource::batteryWatchPeriod);
    std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U);
    // The warning has a key of its own, apart from the bluetooth.address key of the connection
    // events.
    EXPECT_EQ(events.front().semanticKey(), "bluetooth.low.aa:bb:cc:dd:ee:01");
    EXPECT_EQ(events.front().priority(), HUDPriority::high);
    EXPECT_EQ(events.front().peekDuration(), Duration::seconds(4));
    EXPECT_EQ(content(events.front()).connectionState, State::lowBattery);
    EXPECT_EQ(cues->played, std::vector<SystemSoundIntent>{SystemSoundIntent::lowBattery});

    // The level recovers to 80 and falls again without a disconnection, so the single warning of
    // this connection is already spent.
    setDevice(headset(true, 80));
    setDevice(headset(true, 10));
    advance(BluetoothAudioSource::batteryWatchPeriod);
    EXPECT_TRUE(takeEvents().empty()) << "warned already in this connection";
}

TEST_F(BluetoothAudioSourceTest, TheHostVanishingAndReturningMovesTheListAndCapabilities) {
    setDevice(headset(true));
    startSource();
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);

    // Only the host goes; the headset stays in the simulated state as connected. That is why it
    // reads as disconnected here and is announced again once the host returns, without another
    // setDevice().
    change([](SimulatedBluetoothState& bluetooth) { bluetooth.hostAvailable = false; });
    std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U) << "the headset went with the host";
    EXPECT_EQ(content(events.front()).connectionState, State::disconnected);
    EXPECT_EQ(hubList().phase, Phase::unavailable);
    EXPECT_EQ(source->capabilities().state, CapabilityState::unsupported);
    EXPECT_EQ(source->capabilities().detail, "Bluetooth host unavailable");

    change([](SimulatedBluetoothState& bluetooth) { bluetooth.hostAvailable = true; });
    EXPECT_EQ(hubList().phase, Phase::ready);
    events = takeEvents();
    ASSERT_EQ(events.size(), 1U) << "back with the host";
    EXPECT_EQ(content(events.front()).connectionState, State::connected);
}

TEST_F(BluetoothAudioSourceTest, WithoutAccessNothingIsAnnouncedAndTheGrantRecordsDevicesSilently) {
    change([](SimulatedBluetoothState& bluetooth) { bluetooth.accessGranted = false; });
    startSource();
    EXPECT_EQ(hubList().phase, Phase::needsPermission);
    EXPECT_EQ(source->capabilities().state, CapabilityState::needsPermission);

    // The headset connects while access is missing, so the source has nothing to tell and must not
    // save the event for later.
    setDevice(headset(true));
    EXPECT_TRUE(takeEvents().empty());

    change([](SimulatedBluetoothState& bluetooth) { bluetooth.accessGranted = true; });
    // Waits a full watch period after the grant, so that the silence also covers what the watch
    // finds. The device is then in the list, recorded but not announced.
    advance(BluetoothAudioSource::connectionWatchPeriod);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(hubList().value->size(), 1U);
}

TEST_F(BluetoothAudioSourceTest, RouteAndDeviceSignalsOfOneHeadsetMakeOneEvent) {
    startSource();
    const AudioRouteSnapshot output{.deviceID = 3,
                                    .deviceUID = "bluez_sink.AA_BB_CC_DD_EE_01.a2dp_sink",
                                    .deviceName = "Studio Headphones",
                                    .transportType = AudioRouteSnapshot::bluetoothClassic,
                                    .bluetoothAddress = "aa:bb:cc:dd:ee:01"};
    // An empty report comes first, so the outputs reported later are new compared with it.
    routes->reportOutputs({}, true);
    main->runUntilIdle();
    setDevice(headset(true));
    ASSERT_EQ(takeEvents().size(), 1U);

    advance(Duration::seconds(1));
    // The output carries the address of the headset announced a second ago, so the list of outputs
    // and the current route both refer to a device already told of.
    routes->reportOutputs({output}, false);
    routes->reportRoute(output, false);
    main->runUntilIdle();
    EXPECT_TRUE(takeEvents().empty());

    // Has no bluetoothAddress and a name that fits no known device, so it is announced by itself
    // and its key is built from deviceUID instead of an address.
    const AudioRouteSnapshot speaker{.deviceID = 4,
                                     .deviceUID = "bluez_sink.11_22.a2dp_sink",
                                     .deviceName = "Kitchen Speaker",
                                     .transportType = AudioRouteSnapshot::bluetoothClassic};
    // The first output is listed again beside the new one; only the speaker may make an event.
    routes->reportOutputs({output, speaker}, false);
    main->runUntilIdle();
    const std::vector<HUDEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 1U) << "an output of no known device";
    EXPECT_EQ(events.front().semanticKey(), "bluetooth.uid:bluez_sink.11_22.a2dp_sink");
    EXPECT_EQ(content(events.front()).deviceName, "Kitchen Speaker");
}

TEST_F(BluetoothAudioSourceTest, AnOutputThatCarriesTheAddressUnderAnotherNameMakesOneEventWhenItComesFirst) {
    startSource();
    // The name differs from the headset's, so only the address can join the two. The output has it
    // in lower case and the simulated device in capitals, and they must still count as one.
    const AudioRouteSnapshot output{.deviceID = 3,
                                    .deviceUID = "bluez_output.AA_BB_CC_DD_EE_01.1",
                                    .deviceName = "Headset Stereo Output",
                                    .transportType = AudioRouteSnapshot::bluetoothClassic,
                                    .bluetoothAddress = "aa:bb:cc:dd:ee:01"};
    routes->reportOutputs({}, true);
    main->runUntilIdle();
    routes->reportOutputs({output}, false);
    main->runUntilIdle();
    ASSERT_EQ(takeEvents().size(), 1U);

    advance(Duration::seconds(1));
    setDevice(headset(true));
    EXPECT_TRUE(takeEvents().empty()) << "the connection of the device whose address the output carries";
}

TEST_F(BluetoothAudioSourceTest, CapabilitiesSayWhenRouteEventsAreUnavailable) {
    // Before the start the source reads as disabled and gives no detail text.
    EXPECT_EQ(source->capabilities().state, CapabilityState::disabled);
    EXPECT_FALSE(source->capabilities().detail);
    // Set before the start, because the detail text checked below describes the source as it then
    // started. The missing route events change only that text; the state is still active.
    routes->routeEvents = false;
    startSource();
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);
    EXPECT_EQ(source->capabilities().detail,
              "Bluetooth connection events; audio route events unavailable; battery best-effort");
    EXPECT_EQ(source->readinessState().revision().value(), 1U);
    source->stop();
    // The end of the stream and the disabled phase are checked only after the executor has run
    // what stop() left on it.
    main->runUntilIdle();
    EXPECT_EQ(hubList().phase, Phase::disabled);
    EXPECT_TRUE(received->finished);
}

TEST_F(BluetoothAudioSourceTest, AWakeDropsProbesAndDoesNotAnnounceDevicesThatStayedConnected) {
    setDevice(headset(true));
    startSource();
    // Without a name this connection is still waiting for its evidence when the wake comes. In the
    // late name test the same kind of device is announced as soon as its name arrives; here the
    // wake has ended that wait.
    setDevice({.address = "AA:BB:CC:DD:EE:02", .name = std::nullopt, .majorClass = 31, .connected = true});
    wakes->wake();
    main->runUntilIdle();
    setDevice({.address = "AA:BB:CC:DD:EE:02", .name = "Earbuds", .majorClass = 31, .connected = true});
    // Leaves time for retries that might have outlived the wake. Neither the baseline headset nor
    // the newly named device may appear.
    advance(Duration::seconds(6));
    EXPECT_TRUE(takeEvents().empty());
    // One start came from the source's own start and the second from the wake, which starts the
    // route monitor again.
    EXPECT_EQ(routes->starts, 2);
}

// Uses the client alone; the source is never started. Clearing the devices is an update of its
// own, so the client sees the device gone before it returns, which a single setDevice() would not
// show.
TEST_F(BluetoothAudioSourceTest, ADeviceObjectThatComesBackIsANewObjectWithANewToken) {
    setDevice(headset(false));
    const std::uint64_t first = client->pairedDevices().at(0).sessionToken;
    change([](SimulatedBluetoothState& bluetooth) { bluetooth.devices.clear(); });
    setDevice(headset(false));
    EXPECT_NE(client->pairedDevices().at(0).sessionToken, first);
}

TEST_F(BluetoothAudioSourceTest, TheWatchesHoldTheSourceOnlyWeakly) {
    startSource();
    // The fixture holds the only strong reference the test knows of, so if a sleeping watch or a
    // callback kept another, expired() would be false after the reset.
    const std::weak_ptr<BluetoothAudioSource> weak = source;
    source.reset();
    EXPECT_TRUE(weak.expired());
    // Lets the time of a watch begun by the released source come due, which must do no harm now
    // that the source is gone.
    advance(BluetoothAudioSource::batteryWatchPeriod);
    // The fixture's destructor calls source->stop(), so the pointer must not be left null.
    source = BluetoothAudioSource::create(clock, hub, client, routes, wakes, *main);
}

}  // namespace
}  // namespace nimbrel
