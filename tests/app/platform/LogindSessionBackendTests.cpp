/*
 * Checks how the program learns over D-Bus whether its login session is active and when the
 * machine wakes. Each test brings up a private bus, lets a fake or mock login manager answer on
 * it, changes that manager's state or sends its signals, and looks at what reaches the callbacks.
 * Delivery is asynchronous, so a test runs the Qt event loop with processEventsUntil until a
 * condition holds. Several tests first wait for the backend's opening calls, so that later signals
 * find it listening.
 */
#include "platform/workspace/LogindSessionBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <QDBusMessage>

#include "platform/power/LogindSleepWakeClient.h"
#include "platform/power/SleepWakeClientChooser.h"
#include "platform/workspace/DesktopWorkspaceEventsClient.h"
#include "tests/support/DBusMockProcess.h"
#include "tests/support/FakeLoginManager.h"
#include "tests/support/FakeSleepWakeClient.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::FakeLoginManager;
using testing_support::processEventsUntil;

// The backend on a private bus, where the test's own login manager answers.
class LogindSessionBackendTest : public ::testing::Test {
protected:
    LogindSessionBackendTest() { testing_support::qtApplication(); }
    // Members are destroyed in reverse order, so told would go before the backend whose callback
    // writes to it; resetting here ends the backend while told, the manager and the bus still
    // exist.
    ~LogindSessionBackendTest() override { backend.reset(); }

    // Kept apart from construction so that a test can first set what the manager will answer, such
    // as lockedHint or a failing first call.
    void startBackend() {
        backend = std::make_unique<LogindSessionBackend>(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
                                                         [this](WorkspaceEvent event) { told.push_back(event); });
    }

    testing_support::PrivateBus bus;
    FakeLoginManager manager{bus.address()};
    std::unique_ptr<LogindSessionBackend> backend;
    std::vector<WorkspaceEvent> told;
};

TEST_F(LogindSessionBackendTest, FollowsTheSessionsActiveAndLockedProperties) {
    startBackend();
    // By the time it asks for the properties the backend knows its session, so the signals below
    // have something to apply to.
    ASSERT_TRUE(processEventsUntil([&] { return manager.getAllCalls() == 1; }));
    EXPECT_TRUE(backend->sessionIsActive());

    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    manager.sendPropertiesChanged(session, {{"LockedHint", true}});
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_FALSE(backend->sessionIsActive());

    // Traced from locked and Active true: Active false leaves the session inactive, and LockedHint
    // false unlocks it while Active is still false. The next three are another interface, a string
    // in place of a boolean and the end of a sleep. The last sets Active to true with the lock
    // gone, which gives the second event.
    manager.sendPropertiesChanged(session, {{"Active", false}});
    manager.sendPropertiesChanged(session, {{"LockedHint", false}});
    manager.sendPropertiesChanged(QStringLiteral("org.freedesktop.login1.User"), {{"Active", true}});
    manager.sendPropertiesChanged(session, {{"Active", "yes"}});
    manager.sendPrepareForSleep(false);
    manager.sendPropertiesChanged(session, {{"Active", true}});
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::sessionDidResignActive, WorkspaceEvent::sessionDidBecomeActive}))
        << "only the session's own boolean properties count, and only a change of both together";
    EXPECT_TRUE(backend->sessionIsActive());
}

// Until it is answered the backend takes the session to be active, so a first reading that finds
// it locked is a change and gives one event.
TEST_F(LogindSessionBackendTest, ALockedSessionAtStartIsToldAsResigned) {
    manager.lockedHint = true;
    startBackend();
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector{WorkspaceEvent::sessionDidResignActive});
    EXPECT_FALSE(backend->sessionIsActive());
}

// The signal names Active as invalidated but carries no value, so the backend can learn the new
// one only by a second reading, which must find the field already changed.
TEST_F(LogindSessionBackendTest, InvalidatedPropertiesAreReadAgain) {
    startBackend();
    ASSERT_TRUE(processEventsUntil([&] { return manager.getAllCalls() == 1; }));
    manager.active = false;
    manager.sendPropertiesChanged(QStringLiteral("org.freedesktop.login1.Session"), {}, {QStringLiteral("Active")});
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(manager.getAllCalls(), 2);
    EXPECT_EQ(told, std::vector{WorkspaceEvent::sessionDidResignActive});
}

// A manager whose first answer fails, as one still starting does, is asked again until it answers.
TEST_F(LogindSessionBackendTest, AManagerWhoseFirstAnswerFailsIsAskedAgain) {
    manager.answers.fail(1);
    // A locked session gives an event to wait for; an active one would match what the backend
    // assumes and tell nothing.
    manager.lockedHint = true;
    startBackend();
    ASSERT_TRUE(processEventsUntil([&] { return !told.empty(); }));
    EXPECT_EQ(told, std::vector{WorkspaceEvent::sessionDidResignActive});
    EXPECT_EQ(manager.getSessionCalls(), 2);
}

TEST_F(LogindSessionBackendTest, WithoutAKnownSessionItStaysActive) {
    manager.knowsNoSession = true;
    manager.lockedHint = true;
    startBackend();
    ASSERT_TRUE(processEventsUntil([&] { return manager.getSessionCalls() == 1; }));
    // A wake heard on the same connection after the signal shows that the signal was handled.
    LogindSleepWakeClient sleepWake(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    bool woke = false;
    const Subscription observation = sleepWake.observeWakes([&] { woke = true; });
    manager.sendPropertiesChanged(QStringLiteral("org.freedesktop.login1.Session"), {{"Active", false}});
    manager.sendPrepareForSleep(false);
    ASSERT_TRUE(processEventsUntil([&] { return woke; }));
    EXPECT_TRUE(told.empty());
    // The properties were not read at all, so lockedHint had no way to reach the backend.
    EXPECT_EQ(manager.getAllCalls(), 0);
    EXPECT_TRUE(backend->sessionIsActive());
}

// PrepareForSleep carries true as the machine goes to sleep and false once it is back, so these
// two pairs give two wakes, not four.
TEST_F(LogindSessionBackendTest, OnlyTheEndOfASleepIsAWake) {
    LogindSleepWakeClient sleepWake(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    int wakes = 0;
    const Subscription observation = sleepWake.observeWakes([&] { ++wakes; });
    manager.sendPrepareForSleep(true);
    manager.sendPrepareForSleep(false);
    manager.sendPrepareForSleep(true);
    manager.sendPrepareForSleep(false);
    ASSERT_TRUE(processEventsUntil([&] { return wakes == 2; }));
}

// A manager that comes after the backend, and again after it stopped, is asked for the session, which it
// reads inactive and then active.
TEST(LogindSessionBackendComingTest, AManagerThatComesLaterOrBackIsAskedAgain) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    std::vector<WorkspaceEvent> told;
    LogindSessionBackend backend(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
                                 [&](WorkspaceEvent event) { told.push_back(event); });
    std::optional<FakeLoginManager> manager;
    // The inactive manager has to come first: the backend starts out active, so false and then
    // true each flip its state, where true first would tell nothing in its round.
    for (const bool active : {false, true}) {
        manager.emplace(bus.address());
        manager->active = active;
        // Each round has a new manager with its own count, so one call means that this manager was
        // asked, not the one before.
        EXPECT_TRUE(processEventsUntil([&] {
            return manager->getAllCalls() == 1 && backend.sessionIsActive() == active;
        })) << "active "
            << active;
        manager.reset();
    }
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::sessionDidResignActive, WorkspaceEvent::sessionDidBecomeActive}));
}

// A run on the desktop hears the wakes of a login manager (python3-dbusmock's) started after it, killed and
// started again, and the diagnostics report names the backend as it stands.
TEST(SleepWakeClientChooserTest, OnTheDesktopHearsTheLoginManagerWheneverItIsThere) {
    testing_support::qtApplication();
    testing_support::PrivateBus bus;
    const QDBusConnection control = bus.connect(QStringLiteral("control"));
    const ClientChoice<SleepWakeClient> choice =
        ClientChooser<SleepWakeClient>::onDesktop(DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
    int wakes = 0;
    const Subscription observation = choice.client->observeWakes([&] { ++wakes; });
    EXPECT_EQ(choice.backendName(), "unavailable");

    for (const char* run : {"started after the program", "started again"}) {
        // The count runs on across both rounds, so each is checked against its own start: 0 to 1,
        // then 1 to 2.
        const int before = wakes;
        {
            // Lives only in this inner block; leaving it ends the mock, which the wait for
            // "unavailable" below relies on.
            const testing_support::DBusMockProcess logind(bus.address(), testing_support::DBusMockProcess::Bus::system,
                                                          QStringLiteral("logind"),
                                                          QLatin1String(LogindSleepWakeClient::service), control);
            // The signal has to wait until the client has noticed the service, or the wake could
            // pass unheard.
            EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "logind"; })) << run;
            // EmitSignal of python3-dbusmock takes the interface, the signal name, the argument
            // signature and the arguments, here one boolean, false for the end of a sleep.
            QDBusMessage wake = QDBusMessage::createMethodCall(
                QLatin1String(LogindSleepWakeClient::service), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
            wake << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                 << QStringLiteral("b") << QVariantList{false};
            // The call blocks until the mock replies; the wake itself reaches the observer only
            // when the event loop runs in the next step.
            ASSERT_EQ(control.call(wake).type(), QDBusMessage::ReplyMessage) << run;
            EXPECT_TRUE(processEventsUntil([&] { return wakes == before + 1; })) << run;
        }
        EXPECT_TRUE(processEventsUntil([&] { return choice.backendName() == "unavailable"; })) << run;
    }
}

// Wakes come from the fake client passed in and session changes from the bus, and both reach one
// observer. The fixture's own backend stays null here.
TEST_F(LogindSessionBackendTest, TheDesktopWorkspaceTellsTheSessionFromTheBusItIsGiven) {
    const QDBusConnection programBus = bus.connect(QStringLiteral("program"));
    testing_support::FakeSleepWakeClient sleepWake;
    DesktopWorkspaceEventsClient workspace(DesktopBus::settledOn(programBus), sleepWake);
    const Subscription observation = workspace.observe([this](WorkspaceEvent event) { told.push_back(event); });
    ASSERT_TRUE(processEventsUntil([&] { return manager.getAllCalls() == 1; }));
    sleepWake.wake();
    manager.sendPropertiesChanged(QStringLiteral("org.freedesktop.login1.Session"), {{"Active", false}});
    ASSERT_TRUE(processEventsUntil([&] { return told.size() == 2; }));
    EXPECT_EQ(told, (std::vector{WorkspaceEvent::didWake, WorkspaceEvent::sessionDidResignActive}));
    EXPECT_FALSE(workspace.sessionIsActive());
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt) << "no X11 on the offscreen platform";

    const DesktopWorkspaceEventsClient withoutBus(DesktopBus::absent(), sleepWake);
    EXPECT_TRUE(withoutBus.sessionIsActive());
}

}  // namespace
}  // namespace nimbrel
