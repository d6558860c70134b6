// The desktop power client against test-side UPower and power-profiles services on a private D-Bus
// daemon: what it reads, the changes it hears, and the values it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include <QApplication>
#include <QThread>

#include "platform/DBusPowerClient.h"
#include "tests/support/CaseName.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;
using testing_support::processEventsUntil;

// UPower's device states.
constexpr unsigned charging = 1;
constexpr unsigned discharging = 2;

PowerReading onBattery(std::optional<int> percent, bool lowPowerMode = false) {
    return {.hasBattery = true, .isOnACPower = false, .batteryPercent = percent, .isLowPowerModeOn = lowPowerMode};
}

class DBusPowerClientTest : public ::testing::Test {
protected:
    // The services answer on a thread of their own, since the client's calls wait on the main thread.
    void SetUp() override {
        for (QObject* object :
             {static_cast<QObject*>(&device), static_cast<QObject*>(&upower), static_cast<QObject*>(&profiles)}) {
            object->moveToThread(&serviceThread);
        }
        serviceThread.start();
        ASSERT_TRUE(
            services.registerVirtualObject(QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"), &device));
        ASSERT_TRUE(services.registerVirtualObject(QStringLiteral("/org/freedesktop/UPower"), &upower));
        ASSERT_TRUE(services.registerVirtualObject(QStringLiteral("/net/hadess/PowerProfiles"), &profiles));
        for (const char* name : {"org.freedesktop.UPower", "net.hadess.PowerProfiles"}) {
            ASSERT_TRUE(services.registerService(QLatin1String(name)));
        }
        changes = client.addChangeObserver([this] { ++changeCount; });
        ASSERT_TRUE(client.installChangeNotifications());
    }

    // Changes a service's properties and waits until the client has heard of it.
    void change(testing_support::PropertiesObject& object, const QVariantMap& changed) {
        const int before = changeCount;
        object.change(changed);
        ASSERT_TRUE(processEventsUntil([&] { return changeCount > before; }));
    }
    void TearDown() override {
        serviceThread.quit();
        serviceThread.wait();
    }

    QApplication& application = testing_support::qtApplication();
    testing_support::PrivateBus bus;
    QDBusConnection services = bus.connect(QStringLiteral("services"));
    testing_support::PropertiesObject device{services,
                                             QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"),
                                             QStringLiteral("org.freedesktop.UPower.Device"),
                                             {{QStringLiteral("IsPresent"), true},
                                              {QStringLiteral("Percentage"), 64.0},
                                              {QStringLiteral("State"), discharging}}};
    testing_support::PropertiesObject upower{services,
                                             QStringLiteral("/org/freedesktop/UPower"),
                                             QStringLiteral("org.freedesktop.UPower"),
                                             {{QStringLiteral("OnBattery"), true}}};
    testing_support::PropertiesObject profiles{services,
                                               QStringLiteral("/net/hadess/PowerProfiles"),
                                               QStringLiteral("net.hadess.PowerProfiles"),
                                               {{QStringLiteral("ActiveProfile"), QStringLiteral("balanced")}}};
    DBusPowerClient client{bus.connect(QStringLiteral("client"))};
    int changeCount = 0;
    Subscription changes;
    QThread serviceThread;
};

TEST_F(DBusPowerClientTest, ReadsTheServicesAndFollowsTheirChanges) {
    EXPECT_TRUE(DBusPowerClient::isAvailable(services));
    EXPECT_EQ(client.read(), onBattery(64));

    change(upower, {{QStringLiteral("OnBattery"), false}});
    change(device, {{QStringLiteral("State"), charging}, {QStringLiteral("Percentage"), 65.0}});
    EXPECT_EQ(client.read(),
              (PowerReading{.hasBattery = true, .isOnACPower = true, .isCharging = true, .batteryPercent = 65}));

    change(profiles, {{QStringLiteral("ActiveProfile"), QStringLiteral("power-saver")}});
    EXPECT_TRUE(client.read().isLowPowerModeOn);

    change(device, {{QStringLiteral("IsPresent"), false}});
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true, .isLowPowerModeOn = true}));
}

TEST_F(DBusPowerClientTest, WithoutTheServicesItReadsAsAComputerWithoutBattery) {
    ASSERT_TRUE(services.unregisterService(QStringLiteral("org.freedesktop.UPower")));
    ASSERT_TRUE(services.unregisterService(QStringLiteral("net.hadess.PowerProfiles")));

    EXPECT_FALSE(DBusPowerClient::isAvailable(services));
    client.installChangeNotifications();
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true}));
}

struct PercentageCase {
    const char* name;
    QVariant reported;
    std::optional<int> expected;
};

class DBusPowerPercentageTest : public DBusPowerClientTest, public ::testing::WithParamInterface<PercentageCase> {};

TEST_P(DBusPowerPercentageTest, IsHeldWithin0To100OrDropped) {
    change(device, {{QStringLiteral("Percentage"), GetParam().reported}});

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
