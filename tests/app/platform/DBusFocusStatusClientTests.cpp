// The desktop's do-not-disturb, against a notification server of the test's own on a private bus daemon:
// the first reading, changes it announces, a server without the property or whose first answer fails,
// the server leaving the bus and coming later; and the desktop's own setting (GIO's, in memory) where the server has no
// property.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>

#include <gio/gio.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QThread>

#include "platform/dbus/DBusProperties.h"
#include "platform/focus/DBusFocusStatusClient.h"
#include "platform/focus/DesktopFocusStatusClient.h"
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
    std::shared_ptr<DesktopBus> clientBus() {
        return DesktopBus::settledOn(bus.connect(QStringLiteral("focus-client")));
    }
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

    // A server that starts later is read when it arrives, another origin of the value.
    const std::uint64_t absentOrigin = client.valueOrigin();
    server.inhibited = true;
    serve();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == true; }));
    const std::uint64_t serverOrigin = client.valueOrigin();
    EXPECT_NE(serverOrigin, absentOrigin);

    announce(false);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == false; }));
    EXPECT_EQ(client.valueOrigin(), serverOrigin) << "the server's changes come from the same place";

    // Leaving the bus takes the value with it.
    serverBus().unregisterService(notifications);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !client.isFocused().has_value(); }));
    EXPECT_NE(client.valueOrigin(), serverOrigin);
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

// On GNOME the desktop's own setting stands in where the server has no property, and gives way to the
// server's property when it has one; each move between them is another origin of the value. On another
// desktop the setting is not its word: without the server's property there is no value.
TEST_F(DBusFocusStatusClientTest, TheDesktopSettingServesOnGnomeWhereTheServerHasNoProperty) {
    GSettings* const banners = g_settings_new("org.gnome.desktop.notifications");
    g_settings_set_boolean(banners, "show-banners", FALSE);
    serve();

    for (const char* desktop : {"XFCE", "openbox", "", "GNOMEISH"}) {
        DesktopFocusStatusClient elsewhere(clientBus(), DesktopFocusStatusClient::bannerSettingOf(desktop));
        int told = 0;
        const Subscription observation = elsewhere.addChangeObserver([&] { ++told; });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; })) << desktop;
        EXPECT_FALSE(elsewhere.isFocused().has_value()) << desktop;
        EXPECT_EQ(elsewhere.backendName(), "unavailable") << desktop;
    }

    DesktopFocusStatusClient client(clientBus(), DesktopFocusStatusClient::bannerSettingOf("ubuntu:GNOME"));
    int told = 0;
    const Subscription observation = client.addChangeObserver([&] { ++told; });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return told > 0; }));
    EXPECT_EQ(client.isFocused(), true);
    EXPECT_EQ(client.backendName(), "desktop setting");
    const std::uint64_t settingOrigin = client.valueOrigin();

    const int before = told;
    g_settings_set_boolean(banners, "show-banners", TRUE);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return told > before; })) << "a change is told";
    EXPECT_EQ(client.isFocused(), false);
    EXPECT_EQ(client.valueOrigin(), settingOrigin) << "a change of the setting is no move";

    announce(true);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.backendName() == "notification server"; }));
    EXPECT_EQ(client.isFocused(), true) << "the server's property comes first";
    EXPECT_NE(client.valueOrigin(), settingOrigin);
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
