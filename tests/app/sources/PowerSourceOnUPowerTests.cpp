// The power source over the desktop power client, against test-side UPower and power-profiles services
// on a private D-Bus daemon: from its start on, the hub shows what the daemons report, and the first
// change after the start is judged against that.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QApplication>

#include "app/sources/PowerSource.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "platform/DBusPowerClient.h"
#include "tests/app/sources/CollectedStream.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestPowerServices.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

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

    // Sets the daemon's charge and waits until the hub shows it.
    void discharge(double percent) {
        services.device.change({{QStringLiteral("Percentage"), percent}});
        ASSERT_TRUE(
            processEventsUntil([&] { return hub.power().value() == readyOnBattery(static_cast<int>(percent)); }));
        main.runUntilIdle();
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    testing_support::TestPowerServices services{bus.connect(QStringLiteral("services"))};
    DBusPowerClient client{bus.connect(QStringLiteral("client"))};
    ManualExecutor main;
    ManualTimeSource clock;
    SystemStatusHub hub;
    testing_support::FakeSleepWakeClient sleepWake;
    PowerSource source{clock, hub, client, sleepWake, main};
    std::shared_ptr<testing_support::Stream> received;
};

TEST_F(PowerSourceOnUPowerTest, EveryStartShowsWhatTheDaemonReports) {
    source.start();
    EXPECT_EQ(hub.power().value(), readyOnBattery(64));

    source.stop();
    services.device.change({{QStringLiteral("Percentage"), 63.0}});
    source.start();
    EXPECT_EQ(hub.power().value(), readyOnBattery(63));
}

TEST_F(PowerSourceOnUPowerTest, TheFirstChangeAcrossTheWarningLevelIsAnnounced) {
    services.device.change({{QStringLiteral("Percentage"), 21.0}});
    source.start();

    discharge(20);

    ASSERT_EQ(received->events.size(), 1u);
    EXPECT_EQ(std::get<PowerContent>(received->events.front().content()).changeKind,
              PowerContent::ChangeKind::lowBattery);
}

}  // namespace
}  // namespace nimbrel
