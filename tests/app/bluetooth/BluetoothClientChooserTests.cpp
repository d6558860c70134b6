// The Bluetooth client a run on the desktop takes, started before python3-dbusmock's BlueZ on a private
// bus standing for the system bus, which then comes with an adapter and a connected headset, is killed
// and comes back: Bluetooth reads as unavailable without it, never as a permission to wait for nor as
// one given, each appearance is a baseline that announces nothing, and the diagnostics report names the
// backend as it stands; and a BlueZ whose first reading fails.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/bluetooth/BluetoothAudioSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/bluetooth/BluetoothClientChooser.h"
#include "tests/app/bluetooth/MockBluez.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeAudioRouteMonitor.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(BluetoothClientChooserTest, OnTheDesktopFollowsBlueZAsItComesGoesAndComesBack) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const auto main = std::make_shared<ManualExecutor>();
    const ClientChoice<BluetoothClient> choice =
        ClientChooser<BluetoothClient>::onDesktop(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    ManualTimeSource clock;
    const auto hub = std::make_shared<SystemStatusHub>();
    const auto source = BluetoothAudioSource::create(
        clock, hub, choice.client, std::make_shared<testing_support::FakeAudioRouteMonitor>(), nullptr, *main);
    const auto received = testing_support::listen(*source);
    source->start();
    const auto until = [&](const std::function<bool()>& condition) {
        return testing_support::processEventsUntil([&] {
            main->runUntilIdle();
            return condition();
        });
    };
    const auto unavailable = [&] {
        return hub->bluetooth().value().phase == SystemSourcePhase::unavailable &&
               source->capabilities().state == CapabilityState::unsupported &&
               choice.client->authorizationRaw() == BluetoothAccessRaw::allowedAlways &&
               source->serviceAuthorization() == std::nullopt && choice.backendName() == "unavailable";
    };
    EXPECT_TRUE(until(unavailable)) << "before BlueZ";

    std::optional<testing_support::MockBluez> bluez;
    for (const char* run : {"started after the program", "started again"}) {
        bluez.emplace(bus.address(), bus.connect(QStringLiteral("control")));
        ASSERT_TRUE(bluez->call(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("desk")}));
        ASSERT_TRUE(bluez->call(
            QStringLiteral("AddDevice"),
            {QStringLiteral("hci0"), QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("Studio Headphones")}));
        EXPECT_TRUE(until([&] {
            return hub->bluetooth().value().phase == SystemSourcePhase::empty &&
                   source->serviceAuthorization() == BluetoothAuthorizationState::authorized &&
                   choice.backendName() == "BlueZ";
        })) << run;
        bluez.reset();
        EXPECT_TRUE(until(unavailable)) << run;
    }
    EXPECT_TRUE(received->events.empty());
    source->stop();
    main->runUntilIdle();
}

// A BlueZ whose first reading fails, as one still starting does, is read again until it answers.
TEST(BluetoothClientChooserTest, OnTheDesktopReadsAgainABlueZWhoseFirstReadingFails) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    testing_support::MockBluez bluez(bus.address(), bus.connect(QStringLiteral("control")));
    ASSERT_TRUE(bluez.call(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("desk")}));
    ASSERT_TRUE(bluez.failReadings(1));
    const ClientChoice<BluetoothClient> choice =
        ClientChooser<BluetoothClient>::onDesktop(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return choice.client->hostControllerAvailable() && choice.backendName() == "BlueZ"; }));
}

}  // namespace
}  // namespace nimbrel
