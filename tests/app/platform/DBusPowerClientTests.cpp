// The desktop power client against test-side UPower and power-profiles services on a private D-Bus
// daemon: what it reads, the changes it hears, the daemons coming and going, and the values it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <QApplication>

#include "platform/DBusPowerClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestPowerServices.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using testing_support::processEventsUntil;

using Services = testing_support::TestPowerServices;

PowerReading onBattery(std::optional<int> percent, bool lowPowerMode = false) {
    return {.hasBattery = true, .isOnACPower = false, .batteryPercent = percent, .isLowPowerModeOn = lowPowerMode};
}

class DBusPowerClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(services.isServing());
        changes = client.addChangeObserver([this] { ++changeCount; });
        ASSERT_TRUE(client.installChangeNotifications());
    }

    // Changes a service's properties and waits until the client has heard of it.
    void change(testing_support::PropertiesObject& object, const QVariantMap& changed) {
        const int before = changeCount;
        object.change(changed);
        ASSERT_TRUE(processEventsUntil([&] { return changeCount > before; }));
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    Services services{bus.connect(QStringLiteral("services"))};
    DBusPowerClient client{bus.connect(QStringLiteral("client"))};
    int changeCount = 0;
    Subscription changes;
};

TEST_F(DBusPowerClientTest, ReadsTheServicesAndFollowsTheirChanges) {
    EXPECT_TRUE(DBusPowerClient::isAvailable(services.connection));
    EXPECT_EQ(client.read(), onBattery(64));

    change(services.upower, {{QStringLiteral("OnBattery"), false}});
    change(services.device, {{QStringLiteral("State"), Services::charging}, {QStringLiteral("Percentage"), 65.0}});
    EXPECT_EQ(client.read(),
              (PowerReading{.hasBattery = true, .isOnACPower = true, .isCharging = true, .batteryPercent = 65}));

    change(services.profiles, {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}});
    EXPECT_TRUE(client.read().isLowPowerModeOn);

    change(services.device, {{QStringLiteral("IsPresent"), false}});
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true, .isLowPowerModeOn = true}));
}

TEST_F(DBusPowerClientTest, WithoutTheServicesItReadsAsAComputerWithoutBattery) {
    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(Services::upowerService)));
    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(Services::profilesService)));

    EXPECT_FALSE(DBusPowerClient::isAvailable(services.connection));
    client.installChangeNotifications();
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true}));
}

// A daemon that restarts sends no change for its first state: the client tells the gap and reads it again.
TEST_F(DBusPowerClientTest, ADaemonThatGoesAwayAndComesBackIsReadAgain) {
    change(services.profiles, {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}});

    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(Services::upowerService)));
    ASSERT_TRUE(processEventsUntil([&] { return !client.read().hasBattery; }));
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true, .isLowPowerModeOn = true}));

    ASSERT_TRUE(services.connection.registerService(QLatin1String(Services::upowerService)));
    ASSERT_TRUE(processEventsUntil([&] { return client.read() == onBattery(64, true); }));

    ASSERT_TRUE(services.connection.unregisterService(QLatin1String(Services::profilesService)));
    ASSERT_TRUE(processEventsUntil([&] { return client.read() == onBattery(64); }));
}

struct PercentageCase {
    const char* name;
    QVariant reported;
    std::optional<int> expected;
};

class DBusPowerPercentageTest : public DBusPowerClientTest, public ::testing::WithParamInterface<PercentageCase> {};

TEST_P(DBusPowerPercentageTest, IsHeldWithin0To100OrDropped) {
    change(services.device, {{QStringLiteral("Percentage"), GetParam().reported}});

    EXPECT_EQ(client.read().batteryPercent, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, DBusPowerPercentageTest,
    ::testing::Values(PercentageCase{"Fraction", 49.5, 50}, PercentageCase{"AboveFull", 150.0, 100},
                      PercentageCase{"Negative", -5.0, 0},
                      PercentageCase{"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                      PercentageCase{"Infinite", std::numeric_limits<double>::infinity(), std::nullopt},
                      PercentageCase{"Text", QStringLiteral("64"), std::nullopt},
                      PercentageCase{"Integer", 64u, std::nullopt}),
    testing_support::CaseName());

}  // namespace
}  // namespace nimbrel
