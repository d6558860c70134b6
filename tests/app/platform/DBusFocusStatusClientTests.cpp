// The desktop's do-not-disturb, against a notification server of the test's own on a private bus daemon:
// the first reading, changes it announces, a server without the property or whose first answer fails,
// the server leaving the bus and coming later; and the desktop's own setting (GIO's, in memory) where the server has no
// property.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <gio/gio.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>

#include "platform/DBusFocusStatusClient.h"
#include "platform/DBusProperties.h"
#include "platform/DesktopFocusStatusClient.h"
#include "tests/support/GSettingsInMemory.h"
#include "tests/support/InhibitingNotificationServer.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::InhibitingNotificationServer;

const QString notificationsPath = InhibitingNotificationServer::path;
const QString notifications = InhibitingNotificationServer::service;

class DBusFocusStatusClientTest : public ::testing::Test {
protected:
    // The server answers on a thread of its own, since the client waits for its first answer on the main
    // thread.
    DBusFocusStatusClientTest() {
        testing_support::qtApplication();
        server.moveToThread(&serverThread);
        serverThread.start();
    }
    ~DBusFocusStatusClientTest() override {
        serverThread.quit();
        serverThread.wait();
    }

    QDBusConnection serverBus() { return bus.connect(QStringLiteral("focus-server")); }
    QDBusConnection clientBus() { return bus.connect(QStringLiteral("focus-client")); }
    void serve() { ASSERT_TRUE(server.serve(serverBus())); }
    void announce(bool inhibited) { server.announce(serverBus(), inhibited); }

    // Before the bus, so that its connections close while the server still stands.
    InhibitingNotificationServer server;
    QThread serverThread;
    testing_support::PrivateBus bus;
};

TEST_F(DBusFocusStatusClientTest, FollowsTheServersInhibitedPropertyAsTheServerComesAndGoes) {
    DBusFocusStatusClient client(clientBus());
    int told = 0;
    const Subscription observation = client.addChangeObserver([&] { ++told; });
    EXPECT_EQ(client.authorization(), FocusStatusClient::Authorization::authorized);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; })) << "the absent server is an answer";
    EXPECT_FALSE(client.isFocused().has_value());

    // A server that starts later is read when it arrives.
    server.inhibited = true;
    serve();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == true; }));

    announce(false);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == false; }));

    // Leaving the bus takes the value with it.
    serverBus().unregisterService(notifications);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !client.isFocused().has_value(); }));
}

// A server whose first answer fails, as one still starting does, is asked again until it answers.
TEST_F(DBusFocusStatusClientTest, AServerWhoseFirstAnswerFailsIsAskedAgain) {
    server.inhibited = true;
    server.answers.fail(1);
    serve();
    DBusFocusStatusClient client(clientBus());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == true; }));
}

TEST_F(DBusFocusStatusClientTest, AServerWithoutThePropertyGivesNoValue) {
    serve();
    DBusFocusStatusClient client(clientBus());
    int told = 0;
    const Subscription observation = client.addChangeObserver([&] { ++told; });
    bool answered = false;
    client.requestAuthorization([&] { answered = true; });
    EXPECT_FALSE(answered) << "answered later, never inside the call";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return answered; }));

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; }));
    EXPECT_FALSE(client.isFocused().has_value());

    announce(true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == true; }));
    server.inhibited.reset();
    QDBusMessage invalidated =
        QDBusMessage::createSignal(notificationsPath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    invalidated << notifications << QVariantMap() << QStringList{QStringLiteral("Inhibited")};
    serverBus().send(invalidated);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !client.isFocused().has_value(); }));
}

// The desktop's own setting stands in where the server has no property, and gives way to the server's
// property when it has one; without either there is no value.
TEST_F(DBusFocusStatusClientTest, TheDesktopSettingServesWhereTheServerHasNoProperty) {
    testing_support::useSettingsInMemory();
    GSettings* const banners = g_settings_new("org.gnome.desktop.notifications");
    g_settings_set_boolean(banners, "show-banners", TRUE);
    serve();

    DesktopFocusStatusClient client(clientBus());
    int told = 0;
    const Subscription observation = client.addChangeObserver([&] { ++told; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; }));
    EXPECT_EQ(client.isFocused(), false);
    EXPECT_EQ(client.backendName(), "desktop setting");

    const int before = told;
    g_settings_set_boolean(banners, "show-banners", FALSE);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return told > before; })) << "a change is told";
    EXPECT_EQ(client.isFocused(), true);

    announce(false);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.backendName() == "notification server"; }));
    EXPECT_EQ(client.isFocused(), false) << "the server's property comes first";
    g_object_unref(banners);
}

TEST_F(DBusFocusStatusClientTest, WithoutServerOrSettingThereIsNoValue) {
    DesktopFocusStatusClient client(clientBus(), [](std::function<void()>) { return nullptr; });
    int told = 0;
    const Subscription observation = client.addChangeObserver([&] { ++told; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; }));
    EXPECT_FALSE(client.isFocused().has_value());
    EXPECT_EQ(client.backendName(), "unavailable");
}

}  // namespace
}  // namespace nimbrel
