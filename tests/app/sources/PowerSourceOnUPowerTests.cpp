// The power source over the desktop power client, against test-side UPower and power-profiles services
// on a private D-Bus daemon: from its start on, the hub shows what the daemons report, the first change
// after the start is judged against that, and a daemon going or coming back is no change to announce.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include <QApplication>

#include "app/sources/PowerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/power/DBusPowerClient.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestPowerServices.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;
using testing_support::TestPowerServices;

SystemStatusHub::PowerSnapshot readyOnBattery(std::optional<int> percent) {
    return {.phase = SystemSourcePhase::ready,
            .value = PowerReading{.hasBattery = true, .isOnACPower = false, .batteryPercent = percent}};
}

class PowerSourceOnUPowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(services.isServing());
        received = testing_support::listen(source);
    }
    void TearDown() override {
        source.stop();
        main.runUntilIdle();
    }

    // Starts the source and waits until the hub shows the daemons' first answers. Each object has then
    // answered the start's read, so a change made after it reaches the client after that answer: a change
    // and not part of the first reading.
    void startAndWaitFor(const SystemStatusHub::PowerSnapshot& shown) {
        const std::array objects{&services.device, &services.upower, &services.profiles};
        std::array<int, objects.size()> answeredBefore{};
        std::transform(objects.begin(), objects.end(), answeredBefore.begin(),
                       [](const auto* object) { return object->answers.calls(); });
        source.start();
        ASSERT_TRUE(processEventsUntil([&] {
            for (std::size_t index = 0; index < objects.size(); ++index) {
                if (objects[index]->answers.calls() == answeredBefore[index]) return false;
            }
            return hub.power().value() == shown;
        }));
        main.runUntilIdle();
    }

    // Sets the daemon's charge and waits until the hub shows it.
    void discharge(double percent) {
        services.device.change({{QStringLiteral("Percentage"), percent}});
        ASSERT_TRUE(
            processEventsUntil([&] { return hub.power().value() == readyOnBattery(static_cast<int>(percent)); }));
        main.runUntilIdle();
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    TestPowerServices services{bus.connect(QStringLiteral("services"))};
    DBusPowerClient client{DesktopBus::settledOn(bus.connect(QStringLiteral("client")))};
    ManualExecutor main;
    ManualTimeSource clock;
    SystemStatusHub hub;
    testing_support::FakeSleepWakeClient sleepWake;
    PowerSource source{clock, hub, client, sleepWake, main};
    std::shared_ptr<testing_support::Stream> received;
};

TEST_F(PowerSourceOnUPowerTest, EveryStartShowsWhatTheDaemonReports) {
    startAndWaitFor(readyOnBattery(64));

    source.stop();
    services.device.change({{QStringLiteral("Percentage"), 63.0}});
    startAndWaitFor(readyOnBattery(63));
    EXPECT_TRUE(received->events.empty());
}

TEST_F(PowerSourceOnUPowerTest, TheFirstChangeAcrossTheWarningLevelIsAnnounced) {
    services.device.change({{QStringLiteral("Percentage"), 21.0}});
    startAndWaitFor(readyOnBattery(21));

    discharge(20);

    ASSERT_EQ(received->events.size(), 1u);
    EXPECT_EQ(std::get<PowerContent>(received->events.front().content()).changeKind,
              PowerContent::ChangeKind::lowBattery);
}

// Without UPower the power is unavailable, never a computer on its power adapter; UPower coming (back) is
// read as a baseline, which announces nothing.
TEST_F(PowerSourceOnUPowerTest, WithoutUPowerThePowerIsUnavailableUntilItComes) {
    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(TestPowerServices::upowerService)));
    source.start();
    EXPECT_EQ(hub.power().value().phase, SystemSourcePhase::loading);
    const SystemStatusHub::PowerSnapshot unavailable{.phase = SystemSourcePhase::unavailable};
    EXPECT_TRUE(processEventsUntil([&] { return hub.power().value() == unavailable; }));

    ASSERT_TRUE(services.connection.registerService(QLatin1String(TestPowerServices::upowerService)));
    EXPECT_TRUE(processEventsUntil([&] { return hub.power().value() == readyOnBattery(64); }));
    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(TestPowerServices::upowerService)));
    EXPECT_TRUE(processEventsUntil([&] { return hub.power().value() == unavailable; }));
    main.runUntilIdle();
    EXPECT_TRUE(received->events.empty());
}

// Low Power Mode switched on is announced; the profiles daemon leaving (which takes the mode away) and
// coming back in the power-saver profile are not.
TEST_F(PowerSourceOnUPowerTest, ADaemonGoingAndComingBackIsNoChange) {
    startAndWaitFor(readyOnBattery(64));
    const auto lowPowerMode = [&] { return hub.power().value().value->isLowPowerModeOn; };
    services.profiles.change({{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}});
    ASSERT_TRUE(processEventsUntil(lowPowerMode));

    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(TestPowerServices::profilesService)));
    ASSERT_TRUE(processEventsUntil([&] { return !lowPowerMode(); }));
    ASSERT_TRUE(services.connection.registerService(QLatin1String(TestPowerServices::profilesService)));
    ASSERT_TRUE(processEventsUntil(lowPowerMode));
    main.runUntilIdle();

    ASSERT_EQ(received->events.size(), 1u);
    EXPECT_TRUE(std::get<PowerContent>(received->events.front().content()).isLowPowerModeOn);
}

}  // namespace
}  // namespace nimbrel
