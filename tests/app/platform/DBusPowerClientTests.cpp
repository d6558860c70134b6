// The desktop power client against test-side UPower and power-profiles services on a private D-Bus
// daemon: what it reads, the changes it hears, the daemons coming and going, a daemon that never
// answers, and the values it refuses; and the client chosen for a run on the desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>

#include "platform/power/DBusPowerClient.h"
#include "platform/power/PowerClientChooser.h"
#include "tests/support/CaseName.h"
#include "tests/support/DBusMockProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/SilentNameOwner.h"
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
        changes = client.addChangeObserver([this](PowerReadingKind) { ++changeCount; });
        ASSERT_TRUE(client.installChangeNotifications());
        // An answer for each of the three objects.
        ASSERT_TRUE(processEventsUntil([&] { return client.read() == onBattery(64) && changeCount >= 3; }));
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
    DBusPowerClient client{DesktopBus::settledOn(bus.connect(QStringLiteral("client")))};
    int changeCount = 0;
    Subscription changes;
};

TEST_F(DBusPowerClientTest, ReadsTheServicesAndFollowsTheirChanges) {
    EXPECT_TRUE(client.isAvailable());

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

    client.installChangeNotifications();
    ASSERT_TRUE(processEventsUntil([&] { return !client.read().hasBattery; }));
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true}));
    EXPECT_FALSE(client.isAvailable());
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

// Services slow to answer hold up nothing: installing waits for no answer, and the answers, let go only
// then, still bring the values.
TEST(DBusPowerClientSlowServicesTest, InstallingWaitsForNoAnswer) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    testing_support::TestPowerServices services(bus.connect(QStringLiteral("services")));
    ASSERT_TRUE(services.isServing());
    DBusPowerClient client(DesktopBus::settledOn(bus.connect(QStringLiteral("client"))));
    const std::function<void()> release = services.holdAnswers();
    client.installChangeNotifications();
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true})) << "nothing known yet";

    ASSERT_TRUE(processEventsUntil([&] {
        return services.device.answers.heldCount() + services.upower.answers.heldCount() +
                   services.profiles.answers.heldCount() ==
               3;
    }));
    release();
    EXPECT_TRUE(processEventsUntil([&] { return client.read() == onBattery(64); }));
}

// Services whose first reads fail, as at the start of a session, are read again until they answer.
TEST(DBusPowerClientSlowServicesTest, ServicesWhoseFirstReadsFailAreReadAgain) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    testing_support::TestPowerServices services(bus.connect(QStringLiteral("services")));
    ASSERT_TRUE(services.isServing());
    for (testing_support::PropertiesObject* object : {&services.device, &services.upower, &services.profiles}) {
        object->answers.fail(1);
    }
    DBusPowerClient client(DesktopBus::settledOn(bus.connect(QStringLiteral("client"))));
    client.installChangeNotifications();
    EXPECT_TRUE(processEventsUntil([&] { return client.isAvailable() && client.read() == onBattery(64); }));
}

// A UPower that owns its name and never answers: the reads count as failed after their first delay, on
// the main loop, and the values stay unknown (no battery).
TEST(DBusPowerClientHungServiceTest, TheReadsFailByTheirDeadline) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const testing_support::SilentNameOwner upower(bus.address(), Services::upowerService);
    DBusPowerClient client(DesktopBus::settledOn(bus.connect(QStringLiteral("client"))));
    int told = 0;
    const Subscription changes = client.addChangeObserver([&](PowerReadingKind) { ++told; });
    client.installChangeNotifications();
    ASSERT_TRUE(processEventsUntil([&] { return told >= 3; }));
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true}));
    EXPECT_FALSE(client.isAvailable());
}

// A machine without a system bus: the values are unknown, told as baselines, as when UPower is absent.
TEST(DBusPowerClientWithoutABusTest, TellsTheValuesUnknown) {
    testing_support::qtApplication();
    const testing_support::AbsentBus absent;
    DBusPowerClient client(DesktopBus::settledOn(absent.connection()));
    int told = 0;
    const Subscription changes = client.addChangeObserver([&](PowerReadingKind) { ++told; });
    EXPECT_FALSE(client.installChangeNotifications());
    ASSERT_TRUE(processEventsUntil([&] { return told == 3; }));
    EXPECT_EQ(client.read(), (PowerReading{.hasBattery = false, .isOnACPower = true}));
    EXPECT_FALSE(client.isAvailable());
}

// A run on the desktop takes UPower's client whether or not UPower is there, never the simulated system's
// values: started before python3-dbusmock's UPower, which is then killed and started again, it follows
// the service, told as baselines only, and the diagnostics report names the backend as it stands.
TEST(PowerClientChooserTest, OnTheDesktopFollowsUPowerAsItComesGoesAndComesBack) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const QDBusConnection control = bus.connect(QStringLiteral("control"));
    const ClientChoice<PowerClient> choice =
        ClientChooser<PowerClient>::onDesktop(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    std::vector<PowerReadingKind> told;
    const Subscription changes = choice.client->addChangeObserver([&](PowerReadingKind kind) { told.push_back(kind); });
    ASSERT_TRUE(choice.client->installChangeNotifications());
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 3; }));
    const PowerReading noBattery{.hasBattery = false, .isOnACPower = true};
    EXPECT_EQ(choice.client->read(), noBattery);
    EXPECT_EQ(choice.backendName(), "unavailable");

    for (const char* run : {"started after the program", "started again"}) {
        {
            const testing_support::DBusMockProcess upower(bus.address(), testing_support::DBusMockProcess::Bus::system,
                                                          QStringLiteral("upower"),
                                                          QLatin1String(Services::upowerService), control);
            EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "UPower"; })) << run;
        }
        EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "unavailable"; })) << run;
        EXPECT_EQ(choice.client->read(), noBattery) << run;
    }
    EXPECT_EQ(std::ranges::count(told, PowerReadingKind::change), 0);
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
