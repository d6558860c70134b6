// The Bluetooth audio source over the BlueZ client, against python3-dbusmock's BlueZ on a private bus and
// a route monitor the test drives: a headset connecting and disconnecting, a name that arrives late, the
// battery reaching the list as it arrives and falling through the alert threshold, a renamed headset whose
// output comes first and that is listed by the name the user gave it, and the adapter vanishing and returning.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/bluetooth/BluezBluetoothClient.h"
#include "tests/app/bluetooth/MockBluez.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeAudioRouteMonitor.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using State = BluetoothAudioContent::ConnectionState;
using testing_support::processEventsUntil;

// Addresses are written in capitals as BlueZ gives them, while event keys and the client's battery
// lookup use lower case.
const QString headset = QStringLiteral("AA:BB:CC:DD:EE:01");
const QString earbuds = QStringLiteral("AA:BB:CC:DD:EE:02");
const QString batteryInterface = QStringLiteral("org.bluez.Battery1");
const QString deviceInterface = QStringLiteral("org.bluez.Device1");

class BluezBluetoothSourceTest : public ::testing::Test {
protected:
    // The adapter is added before the client connects, and the wait makes sure the client has seen
    // it. Listening begins before the source starts, so no early event is lost.
    BluezBluetoothSourceTest() {
        testing_support::qtApplication();
        EXPECT_TRUE(bluez.call(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("desk")}));
        client = std::make_shared<BluezBluetoothClient>(DesktopBus::settledOn(bus.connect(QStringLiteral("client"))));
        EXPECT_TRUE(until([this] { return client->hostControllerAvailable(); }));
        source = BluetoothAudioSource::create(clock, hub, client, routes, nullptr, *main);
        received = testing_support::listen(*source);
        source->start();
        main->runUntilIdle();
    }
    // Stopping may leave work queued on the manual executor, so it is run while the fixture's
    // members still exist.
    ~BluezBluetoothSourceTest() override {
        source->stop();
        main->runUntilIdle();
    }

    // Two queues have to move. Bus signals arrive through the Qt event loop, while the source's
    // work waits on the manual executor, which is therefore drained before each look at the
    // condition.
    bool until(const std::function<bool()>& condition) {
        return processEventsUntil(
            [&] {
                main->runUntilIdle();
                return condition();
            },
            60000);
    }
    // Waits for `count` events and takes them.
    std::vector<HUDEvent> events(std::size_t count) {
        // All events received so far are taken, which may be more than asked for, or fewer when
        // the wait fails, since the expectation does not end the test. Callers therefore check the
        // size before reading the first one. The list is left empty, so the next count starts from
        // zero.
        EXPECT_TRUE(until([&] { return received->events.size() >= count; })) << received->events.size();
        return std::exchange(received->events, {});
    }
    // Throws if the event carries another kind of content, which fails the test.
    static BluetoothAudioContent content(const HUDEvent& event) {
        return std::get<BluetoothAudioContent>(event.content());
    }
    // The device must exist before it can connect, so the second call is made only if the first
    // succeeded.
    bool addConnected(const QString& address, const QString& alias) {
        return bluez.call(QStringLiteral("AddDevice"), {QStringLiteral("hci0"), address, alias}) &&
               bluez.call(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), address});
    }

    // The order of declaration matters: the mock is built from the bus's address and a connection
    // to it, and members are destroyed in reverse, so the bus outlives them.
    testing_support::PrivateBus bus;
    testing_support::MockBluez bluez{bus.address(), bus.connect(QStringLiteral("control"))};
    std::shared_ptr<ManualExecutor> main = std::make_shared<ManualExecutor>();
    // Time moves only when a test advances it, so delayed re-reads and the battery watch run
    // exactly when asked.
    ManualTimeSource clock;
    std::shared_ptr<BluezBluetoothClient> client;
    const std::shared_ptr<testing_support::FakeAudioRouteMonitor> routes =
        std::make_shared<testing_support::FakeAudioRouteMonitor>();
    const std::shared_ptr<SystemStatusHub> hub = std::make_shared<SystemStatusHub>();
    std::shared_ptr<BluetoothAudioSource> source;
    std::shared_ptr<testing_support::Stream> received;
};

TEST_F(BluezBluetoothSourceTest, AHeadsetConnectsRunsLowAndDisconnects) {
    ASSERT_TRUE(addConnected(headset, QStringLiteral("Studio Headphones")));
    std::vector<HUDEvent> got = events(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got.front().semanticKey(), "bluetooth.address:aa:bb:cc:dd:ee:01");
    EXPECT_EQ(content(got.front()).deviceName, "Studio Headphones");
    EXPECT_EQ(source->capabilities().state, CapabilityState::active);

    // BlueZ's percentage is a byte on the bus, hence the uchar; a plain int would be sent as
    // another type. The first update of this interface on a headset passes true, later ones do
    // not.
    ASSERT_TRUE(bluez.updateDevice(headset, batteryInterface,
                                   {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(40))}}, true));
    ASSERT_TRUE(bluez.updateDevice(headset, batteryInterface,
                                   {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(15))}}));
    // The client must hold the final level before the clock moves. Otherwise the re-read could
    // pick up the earlier 40 or nothing at all.
    ASSERT_TRUE(
        until([this] { return client->battery("aa:bb:cc:dd:ee:01") == BluetoothBatteryLevels(15, {}, {}, {}); }));
    // The re-read after the connection finds the level the headset reported late.
    clock.advance(Duration::seconds(2));
    got = events(1);
    ASSERT_EQ(got.size(), 1U);
    // The re-read only fills in the level: the event still says connected although 15 is low. The
    // warning comes separately from the watch below.
    EXPECT_EQ(content(got.front()).connectionState, State::connected);
    EXPECT_EQ(content(got.front()).battery.single(), 15);

    // One watch period later the low level is announced as an event with a key of its own, so it
    // is distinct from the connection's event.
    clock.advance(BluetoothAudioSource::batteryWatchPeriod);
    got = events(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got.front().semanticKey(), "bluetooth.low.aa:bb:cc:dd:ee:01");
    EXPECT_EQ(content(got.front()).battery.single(), 15);

    ASSERT_TRUE(bluez.call(QStringLiteral("DisconnectDevice"), {QStringLiteral("hci0"), headset}));
    got = events(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(content(got.front()).connectionState, State::disconnected);
}

TEST_F(BluezBluetoothSourceTest, ABatteryLevelReachesTheBluetoothListWhenItArrives) {
    ASSERT_TRUE(addConnected(headset, QStringLiteral("Studio Headphones")));
    ASSERT_EQ(events(1).size(), 1U);
    // Gives no value when there is no list, when it does not have exactly one row, or when the row
    // has no level. The wait for the ready phase below makes sure that the first check does not
    // pass merely for want of a list.
    const auto listedLevel = [this]() -> std::optional<int> {
        const auto& rows = hub->bluetooth().value().value;
        return rows && rows->size() == 1 ? rows->front().battery.single() : std::nullopt;
    };
    ASSERT_TRUE(until([&] { return hub->bluetooth().value().phase == SystemSourcePhase::ready; }));
    EXPECT_EQ(listedLevel(), std::nullopt);

    // The clock stands still: neither the re-reads after the connection nor the battery watch run.
    ASSERT_TRUE(bluez.updateDevice(headset, batteryInterface,
                                   {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(55))}}, true));
    EXPECT_TRUE(until([&] { return listedLevel() == 55; }));
    ASSERT_TRUE(bluez.updateDevice(headset, batteryInterface,
                                   {{QStringLiteral("Percentage"), QVariant::fromValue(uchar(12))}}));
    EXPECT_TRUE(until([&] { return listedLevel() == 12; }));
    // At 12 the row's state changes along with its level, again without the clock being moved.
    EXPECT_EQ(hub->bluetooth().value().value->front().connectionState, State::lowBattery);
}

TEST_F(BluezBluetoothSourceTest, ARenamedHeadsetWhoseOutputAppearsBeforeItsConnectionPeeksOnce) {
    // The initial reports set the starting point, speakers and no Bluetooth outputs, so that the
    // headset's output afterwards counts as newly arrived.
    routes->reportRoute({.deviceID = 1, .deviceUID = "speakers", .deviceName = "Speakers"}, true);
    routes->reportOutputs({}, true);
    main->runUntilIdle();
    // The sound server names the headset's output after the name the user gave it, BlueZ's alias.
    routes->reportOutputs({{.deviceID = 7,
                            .deviceUID = "bluez_output.AA_BB_CC_DD_EE_01.1",
                            .deviceName = "My Cans",
                            .transportType = AudioRouteSnapshot::bluetoothClassic}},
                          false);
    std::vector<HUDEvent> got = events(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(content(got.front()).deviceName, "My Cans");

    // The device starts under its model name and gets the user's alias before it connects. The
    // output reported earlier carries no address field, so only its name and UID can tie it to
    // this device.
    ASSERT_TRUE(
        bluez.call(QStringLiteral("AddDevice"), {QStringLiteral("hci0"), headset, QStringLiteral("WH-1000XM4")}));
    // Headphones of the audio class, renamed.
    ASSERT_TRUE(bluez.updateDevice(headset, deviceInterface,
                                   {{QStringLiteral("Class"), QVariant::fromValue(0x240418U)},
                                    {QStringLiteral("Alias"), QStringLiteral("My Cans")}}));
    ASSERT_TRUE(bluez.call(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), headset}));
    // No event is expected, so there is none to wait for. Waiting for the client to see the
    // connection, and then draining the executor, gives the source its chance to announce it;
    // without that the check for no events would prove nothing.
    ASSERT_TRUE(until([this] {
        const std::vector<BluetoothDevice> devices = client->pairedDevices();
        return devices.size() == 1 && devices.front().isConnected;
    }));
    main->runUntilIdle();
    EXPECT_TRUE(received->events.empty()) << "the connection is the output's, announced already";
    // The output and the paired device must end up as one row, not two.
    ASSERT_EQ(hub->bluetooth().value().value->size(), 1U);
    EXPECT_EQ(hub->bluetooth().value().value->front().deviceName, "My Cans") << "the name the user gave it";
}

TEST_F(BluezBluetoothSourceTest, ANameThatArrivesLateAnnouncesTheConnection) {
    // The device connects with an empty name, so the source has nothing to announce it by yet.
    ASSERT_TRUE(addConnected(earbuds, QString()));
    // Without a name BlueZ gives the address as the alias; that is no name either.
    ASSERT_TRUE(
        bluez.updateDevice(earbuds, deviceInterface, {{QStringLiteral("Alias"), QStringLiteral("AA-BB-CC-DD-EE-02")}}));
    ASSERT_TRUE(until([this] {
        const std::vector<BluetoothDevice> devices = client->pairedDevices();
        return devices.size() == 1 && devices.front().address;
    }));
    main->runUntilIdle();
    EXPECT_TRUE(received->events.empty());
    // The alias remains the address in dashes, so the announced name must come from the Name
    // property, and its arrival alone must trigger the held back event.
    ASSERT_TRUE(
        bluez.updateDevice(earbuds, deviceInterface, {{QStringLiteral("Name"), QStringLiteral("Travel Earbuds")}}));
    const std::vector<HUDEvent> got = events(1);
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(content(got.front()).deviceName, "Travel Earbuds");
}

TEST_F(BluezBluetoothSourceTest, TheAdapterVanishingAndReturningMovesTheHub) {
    ASSERT_TRUE(addConnected(headset, QStringLiteral("Studio Headphones")));
    ASSERT_EQ(events(1).size(), 1U);
    ASSERT_TRUE(bluez.call(QStringLiteral("RemoveAdapterWithDevices"), {QStringLiteral("hci0")}));
    // BlueZ takes the headset away, then the adapter, in signals that may arrive a while apart.
    EXPECT_TRUE(until([this] {
        return hub->bluetooth().value().phase == SystemSourcePhase::unavailable &&
               source->capabilities().state == CapabilityState::unsupported;
    }));
    const std::vector<HUDEvent> got = events(1);
    // Losing the headset and losing the adapter together give one disconnected event, not one for
    // each.
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(content(got.front()).connectionState, State::disconnected);

    ASSERT_TRUE(bluez.call(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("desk")}));
    // The adapter returns without its devices, so the hub goes from unavailable to empty and not
    // straight to ready.
    EXPECT_TRUE(until([this] { return hub->bluetooth().value().phase == SystemSourcePhase::empty; }));
}

}  // namespace
}  // namespace nimbrel
