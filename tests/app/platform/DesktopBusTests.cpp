// A desktop bus before and after its connection is handed over, and the clients made on it meanwhile: they
// ask nothing while it waits and follow their service once it is settled.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dbus/DBusNameOwnerWatch.h"
#include "platform/dbus/DesktopBus.h"
#include "platform/power/DBusPowerClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"
#include "tests/support/TestPowerServices.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// Each waiter runs once, with the connection, when the bus settles; one whose subscription went first does
// not; one that comes later runs at once. A second hand-over changes nothing.
TEST(DesktopBusTest, TellsEachWaiterOnceAsItSettles) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    DesktopBus desktop;
    EXPECT_EQ(desktop.state(), DesktopBus::State::waiting);
    EXPECT_FALSE(desktop.connection().isConnected());

    std::vector<QString> told;
    const Subscription waiting =
        desktop.whenSettled([&](const QDBusConnection& connection) { told.push_back(connection.name()); });
    Subscription gone = desktop.whenSettled([&](const QDBusConnection&) { told.push_back(QStringLiteral("gone")); });
    gone.reset();
    desktop.settle(bus.connect(QStringLiteral("first")));
    EXPECT_EQ(told, std::vector<QString>{QStringLiteral("first")});
    EXPECT_EQ(desktop.state(), DesktopBus::State::connected);

    desktop.settle(bus.connect(QStringLiteral("second")));
    EXPECT_EQ(desktop.connection().name(), QStringLiteral("first"));
    const Subscription late =
        desktop.whenSettled([&](const QDBusConnection& connection) { told.push_back(connection.name()); });
    EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("first")}));

    EXPECT_EQ(DesktopBus::absent()->state(), DesktopBus::State::absent);
}

// A watch made while its bus waits has no answer and counts the service as not there; it asks once the
// bus is settled, and then answers.
TEST(DesktopBusTest, AWatchMadeWhileItsBusWaitsAnswersOnceTheBusIsSettled) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const QString name = QStringLiteral("com.nimbrel.Watched");
    ASSERT_TRUE(bus.connect(QStringLiteral("owner")).registerService(name));
    const auto desktop = std::make_shared<DesktopBus>();
    const DBusNameOwnerWatch watch(desktop, name);
    EXPECT_FALSE(watch.hasAnswered());
    EXPECT_FALSE(watch.isPresent());

    desktop->settle(bus.connect(QStringLiteral("watcher")));
    ASSERT_TRUE(processEventsUntil([&] { return watch.hasAnswered(); }));
    EXPECT_TRUE(watch.hasOwner());
}

// A power client made and asked for its notifications while its bus waits reads as no knowledge of the
// power; once the bus is settled it listens and reads the services.
TEST(DesktopBusTest, APowerClientMadeWhileItsBusWaitsReadsThePowerOnceTheBusIsSettled) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const testing_support::TestPowerServices services(bus.connect(QStringLiteral("services")));
    ASSERT_TRUE(services.isServing());
    const auto desktop = std::make_shared<DesktopBus>();
    DBusPowerClient client(desktop);
    int changes = 0;
    const Subscription observed = client.addChangeObserver([&](PowerReadingKind) { ++changes; });
    EXPECT_TRUE(client.installChangeNotifications()) << "listened to once the bus is settled";
    EXPECT_FALSE(client.isAvailable());
    EXPECT_FALSE(client.read().hasBattery);

    desktop->settle(bus.connect(QStringLiteral("client")));
    ASSERT_TRUE(processEventsUntil([&] { return client.isAvailable() && client.read().batteryPercent == 64; }));
    EXPECT_GE(changes, 1);
}

}  // namespace
}  // namespace nimbrel
