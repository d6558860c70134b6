// The public Focus status on D-Bus, against a notification server of the test's own on a private
// bus daemon: the first reading, changes it announces, a server without the property, and the server
// leaving the bus.
#include <gtest/gtest.h>

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>

#include "platform/DBusFocusStatusClient.h"
#include "platform/DBusProperties.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notifications = QStringLiteral("org.freedesktop.Notifications");

// A notification server that answers Get of "Inhibited", or an error when it has no such property.
class NotificationServer final : public QDBusVirtualObject {
public:
    std::optional<bool> inhibited;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != dbusPropertiesInterface || message.member() != QStringLiteral("Get")) {
            return false;
        }
        connection.send(inhibited
                            ? message.createReply(QVariant::fromValue(QDBusVariant(*inhibited)))
                            : message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                       QStringLiteral("no such property")));
        return true;
    }
};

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
    void serve() {
        QDBusConnection connection = serverBus();
        ASSERT_TRUE(connection.registerVirtualObject(notificationsPath, &server));
        ASSERT_TRUE(connection.registerService(notifications));
    }
    void announce(bool inhibited) {
        server.inhibited = inhibited;
        QDBusMessage changed =
            QDBusMessage::createSignal(notificationsPath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
        changed << notifications << QVariantMap{{QStringLiteral("Inhibited"), inhibited}} << QStringList();
        serverBus().send(changed);
    }

    // Before the bus, so that its connections close while the server still stands.
    NotificationServer server;
    QThread serverThread;
    testing_support::PrivateBus bus;
};

TEST_F(DBusFocusStatusClientTest, FollowsTheServersInhibitedProperty) {
    EXPECT_FALSE(DBusFocusStatusClient::isOffered(clientBus()));
    server.inhibited = true;
    serve();
    ASSERT_TRUE(DBusFocusStatusClient::isOffered(clientBus()));

    DBusFocusStatusClient client(clientBus());
    EXPECT_EQ(client.authorization(), FocusStatusClient::Authorization::authorized);
    EXPECT_EQ(client.isFocused(), true) << "known as soon as the client is made, for the source that starts next";

    announce(false);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == false; }));

    // Leaving the bus takes the value with it.
    serverBus().unregisterService(notifications);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !client.isFocused().has_value(); }));
}

TEST_F(DBusFocusStatusClientTest, AServerWithoutThePropertyGivesNoValue) {
    serve();
    DBusFocusStatusClient client(clientBus());
    bool answered = false;
    client.requestAuthorization([&] { answered = true; });
    EXPECT_FALSE(answered) << "answered later, never inside the call";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return answered; }));

    announce(true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return client.isFocused() == true; }));
    server.inhibited.reset();
    QDBusMessage invalidated =
        QDBusMessage::createSignal(notificationsPath, dbusPropertiesInterface, QStringLiteral("PropertiesChanged"));
    invalidated << notifications << QVariantMap() << QStringList{QStringLiteral("Inhibited")};
    serverBus().send(invalidated);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !client.isFocused().has_value(); }));
}

}  // namespace
}  // namespace nimbrel
