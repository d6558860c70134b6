/*
 * Tests the desktop notification client against a mock notification server on a private bus. A
 * post goes out as a Notify call and its answer, the shown id or nothing, comes back through a
 * callback; the server's signals come back as events that the fixture collects in `told`. Answers
 * and signals are delivered while Qt's event loop runs, so the tests wait with processEventsUntil
 * instead of looking straight after a call. The server can be absent, start late or go away, and
 * the same client must cope with all of these.
 */
#include "platform/notifications/DBusNotificationClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/notifications/NotificationServerClientChooser.h"
#include "tests/support/MockNotificationServer.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

// The hints argument of a recorded Notify call.
QVariantMap hints(const QVariant& argument) {
    // A map nested in a recorded call can arrive as a still packed QDBusArgument, which qdbus_cast
    // unpacks and a plain toMap would not.
    return qdbus_cast<QVariantMap>(argument);
}

// The client on a private bus, where dbusmock's notification server runs while `server` is set.
class DBusNotificationClientTest : public ::testing::Test {
protected:
    DBusNotificationClientTest() {
        testing_support::qtApplication();
        client =
            std::make_unique<DBusNotificationClient>(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
        subscription = client->observe([this](const DesktopNotificationEvent& event) { told.push_back(event); });
    }
    ~DBusNotificationClientTest() override {
        // The observer captures the fixture, so it is ended before the client and the fixture's
        // members go.
        subscription.reset();
        client.reset();
    }

    void startServer() {
        server = std::make_unique<testing_support::MockNotificationServer>(bus.address(),
                                                                           bus.connect(QStringLiteral("test")));
    }

    std::optional<std::uint32_t> postAndWait(const DesktopNotification& notification) {
        // Kept apart from `id` because an empty id is an answer too: the notification was not
        // shown. The callback writes into these locals while the wait below runs the event loop.
        bool answered = false;
        std::optional<std::uint32_t> id;
        client->post(notification, [&](std::optional<std::uint32_t> shownAs) {
            answered = true;
            id = shownAs;
        });
        EXPECT_TRUE(processEventsUntil([&] { return answered; }));
        return id;
    }

    testing_support::PrivateBus bus;
    std::unique_ptr<testing_support::MockNotificationServer> server;
    std::unique_ptr<DBusNotificationClient> client;
    Subscription subscription;
    std::vector<DesktopNotificationEvent> told;
};

TEST_F(DBusNotificationClientTest, PostsWithTheClickActionAndTheSoundAsAsked) {
    startServer();
    std::optional<NotificationServerClient::Capabilities> capabilities;
    client->queryCapabilities(
        [&](std::optional<NotificationServerClient::Capabilities> answer) { capabilities = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return capabilities.has_value(); }));
    EXPECT_NE(std::find(capabilities->begin(), capabilities->end(), "body"), capabilities->end());

    const auto first = postAndWait({.summary = "Timer finished", .playsSound = true, .clickable = true});
    const auto second = postAndWait({.summary = "Timer finished", .playsSound = false, .clickable = false});
    ASSERT_TRUE(first && second);
    // The same summary twice still makes two notifications: the second does not replace the first.
    EXPECT_NE(*first, *second);

    const QList<QVariantList> notifies = server->calls(QStringLiteral("Notify"));
    ASSERT_EQ(notifies.size(), 2);
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
    EXPECT_EQ(notifies[0][0].toString(), QStringLiteral("Nimbrel"));
    // Zero asks for a new notification instead of replacing one.
    EXPECT_EQ(notifies[0][1].toUInt(), 0U);
    EXPECT_EQ(notifies[0][3].toString(), QStringLiteral("Timer finished"));
    EXPECT_EQ(notifies[0][4].toString(), QString());
    // Actions come as pairs of key and label, so one clickable action makes a list of two strings;
    // the label is the summary.
    EXPECT_EQ(notifies[0][5].toStringList(),
              (QStringList{QStringLiteral("default"), QStringLiteral("Timer finished")}));
    // The hint is sent only to silence: it is missing when a sound is wanted and true when it is
    // not.
    EXPECT_FALSE(hints(notifies[0][6]).contains(QStringLiteral("suppress-sound")));
    // Minus one leaves the time on screen to the server.
    EXPECT_EQ(notifies[0][7].toInt(), -1);
    EXPECT_TRUE(notifies[1][5].toStringList().isEmpty());
    EXPECT_EQ(hints(notifies[1][6]).value(QStringLiteral("suppress-sound")), QVariant(true));

    client->close(*first);
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, (std::vector{DesktopNotificationEvent{DesktopNotificationEvent::Kind::closed, *first, {}}}));
    EXPECT_EQ(server->calls(QStringLiteral("CloseNotification")).size(), 1);
}

TEST_F(DBusNotificationClientTest, HearsTheServersActionsAndClosings) {
    startServer();
    // Nothing was posted as 7, so the client passes on the server's events without matching them
    // to its own posts.
    server->sendActionInvoked(7, QStringLiteral("default"));
    server->sendNotificationClosed(7, 2);
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector{DesktopNotificationEvent{DesktopNotificationEvent::Kind::actionInvoked, 7, "default"},
                                 DesktopNotificationEvent{DesktopNotificationEvent::Kind::closed, 7, {}}}));
}

TEST_F(DBusNotificationClientTest, SignalsFromAnyOtherSenderChangeNothing) {
    startServer();
    // Another program sends the server's signals under the server's path and interface.
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    const QString path = QStringLiteral("/org/freedesktop/Notifications");
    const QString interface = QStringLiteral("org.freedesktop.Notifications");
    QDBusMessage action = QDBusMessage::createSignal(path, interface, QStringLiteral("ActionInvoked"));
    // The id is a uint, as the interface declares it, so the signal has the form of a real one and
    // differs in its sender.
    action << uint{3} << QStringLiteral("default");
    QDBusMessage closed = QDBusMessage::createSignal(path, interface, QStringLiteral("NotificationClosed"));
    closed << uint{3} << uint{1};
    ASSERT_TRUE(impostor.send(action) && impostor.send(closed));
    // A call on the same connection returns once the bus has routed both signals.
    ASSERT_TRUE(impostor.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value());

    // The bus hands the program its messages in the order it routed them: the impostor's come first.
    server->sendNotificationClosed(4, 1);
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    // Id 4 marks the end: had the impostor's signals with id 3 been accepted, they would stand
    // before it in the list.
    EXPECT_EQ(told, (std::vector{DesktopNotificationEvent{DesktopNotificationEvent::Kind::closed, 4, {}}}));
}

TEST_F(DBusNotificationClientTest, WithoutAServerNothingIsShown) {
    bool answered = false;
    // Starts filled, so an empty value afterwards can only have come from the answer.
    std::optional<NotificationServerClient::Capabilities> capabilities{NotificationServerClient::Capabilities{}};
    client->queryCapabilities([&](std::optional<NotificationServerClient::Capabilities> answer) {
        answered = true;
        capabilities = answer;
    });
    ASSERT_TRUE(processEventsUntil([&] { return answered; }));
    EXPECT_EQ(capabilities, std::nullopt);
    EXPECT_EQ(postAndWait({.summary = "Timer finished"}), std::nullopt);
    client->close(1);  // nothing to close, and no failure

    startServer();
    // The client built while no server ran is the one that posts now.
    EXPECT_TRUE(postAndWait({.summary = "Timer finished"}).has_value());
    server.reset();
    EXPECT_EQ(postAndWait({.summary = "Timer finished"}), std::nullopt) << "the server went away";
}

// A run on the desktop takes the server's client whether or not a server runs: started before
// python3-dbusmock's server, which is then killed and started again, it posts whenever the server is
// there, and the diagnostics report names the backend as it stands.
TEST(NotificationServerClientChooserTest, OnTheDesktopTheServerServesWheneverItIsThere) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const QDBusConnection control = bus.connect(QStringLiteral("control"));
    const ClientChoice<NotificationServerClient> choice = ClientChooser<NotificationServerClient>::onDesktop(
        DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    const auto posted = [&] {
        // The outer optional tells whether an answer came, the inner one whether it holds an id.
        // An answer without an id gives false at the end, the same as a missing answer, which the
        // wait reports by itself.
        std::optional<std::optional<std::uint32_t>> answer;
        choice.client->post({.summary = "Timer done"}, [&](std::optional<std::uint32_t> id) { answer = id; });
        EXPECT_TRUE(processEventsUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt).has_value();
    };
    EXPECT_FALSE(posted());
    EXPECT_EQ(choice.backendName(), "unavailable");

    for (const char* run : {"started after the program", "started again"}) {
        {
            const testing_support::MockNotificationServer server(bus.address(), control);
            // The backend's name changes only once the event loop has brought the news, so the
            // post waits for it.
            EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "notification server"; })) << run;
            EXPECT_TRUE(posted()) << run;
        }
        // The server's scope has ended; waiting here makes the second pass begin with no server
        // known.
        EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "unavailable"; })) << run;
    }
}

}  // namespace
}  // namespace nimbrel
