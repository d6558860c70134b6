#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/signals/DBusDistributedSignalCenter.h"
#include "platform/signals/DistributedSignalObservation.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/support/DBusMockProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

const QString managerName = QStringLiteral("org.freedesktop.login1");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// The widget over the real signal centre, on a private bus that stands for the system and the session bus,
// where python3-dbusmock's login manager owns its name and holds the session that "auto" names.
class LockScreenWidgetLoginManagerTest : public ::testing::Test, public testing_support::LockWidgetParts {
protected:
    LockScreenWidgetLoginManagerTest() {
        QDBusMessage addSession = QDBusMessage::createMethodCall(managerName, QStringLiteral("/org/freedesktop/login1"),
                                                                 QStringLiteral("org.freedesktop.DBus.Mock"),
                                                                 QStringLiteral("AddSession"));
        addSession << QStringLiteral("auto") << QStringLiteral("seat0") << 1000u << QStringLiteral("person") << true;
        const QDBusMessage added = control.call(addSession);
        if (added.type() != QDBusMessage::ReplyMessage) throw std::runtime_error("no session in the mock");
        center = std::make_unique<DBusDistributedSignalCenter>(
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
        controller = startWidget(*center);
    }
    ~LockScreenWidgetLoginManagerTest() override {
        controller.reset();
        center.reset();
    }

    // Has the mock's session set its lock hint: the login manager sends the change itself.
    void setLockedHint(bool locked) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(managerName, sessionPath, sessionInterface, QStringLiteral("SetLockedHint"));
        call << locked;
        control.call(call);
    }
    bool latched() const { return controller->isScreenLocked().value(); }

    testing_support::PrivateBus bus;
    QDBusConnection control = bus.connect(QStringLiteral("test"));
    testing_support::DBusMockProcess manager{bus.address(), testing_support::DBusMockProcess::Bus::system,
                                             QStringLiteral("logind"), managerName, control};
    std::unique_ptr<DBusDistributedSignalCenter> center;
    std::unique_ptr<LockScreenWidgetController> controller;
};

TEST_F(LockScreenWidgetLoginManagerTest, TheManagersLockAndUnlockMoveTheLatchAndForgedOnesChangeNothing) {
    ASSERT_TRUE(processEventsUntil([&] { return controller->reportedSystemLockState().has_value(); }));
    std::vector<bool> latchHistory;
    const Subscription latch =
        controller->isScreenLocked().addObserver([&](bool locked) { latchHistory.push_back(locked); });
    int heard = 0;
    DistributedSignalObservation locks(*center, DistributedSignal::screenIsLocked, [&] { ++heard; });
    DistributedSignalObservation unlocks(*center, DistributedSignal::screenIsUnlocked, [&] { ++heard; });
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    const auto heardOneMore = [&](const std::function<void()>& send) {
        const int before = heard;
        send();
        return processEventsUntil([&] { return heard == before + 1; });
    };
    // Sends a forged signal, then has the manager send its own: the bus hands the program its messages
    // in the order it routed them, so once the manager's is heard the forged one has been dealt with.
    const auto forgeThenCall = [&](const char* forged, const char* method) {
        impostor.send(QDBusMessage::createSignal(sessionPath, sessionInterface, QString::fromLatin1(forged)));
        // A call on the same connection returns once the bus has routed the signal before it.
        impostor.interface()->isServiceRegistered(managerName);
        return heardOneMore([&] {
            control.call(QDBusMessage::createMethodCall(managerName, sessionPath, sessionInterface,
                                                        QString::fromLatin1(method)));
        });
    };

    ASSERT_TRUE(forgeThenCall("Lock", "Unlock"));
    EXPECT_TRUE(latchHistory.empty()) << "a forged lock does not latch";
    ASSERT_TRUE(heardOneMore([&] { setLockedHint(true); }));
    EXPECT_EQ(latchHistory, std::vector{true});
    EXPECT_EQ(std::ranges::count(cues.calls, "play lock 0.3"), 1);
    EXPECT_TRUE(panels.panels.back()->orderedIn) << "the manager says the session is locked: the card shows";

    ASSERT_TRUE(forgeThenCall("Unlock", "Lock"));
    EXPECT_EQ(latchHistory, std::vector{true}) << "a forged unlock does not clear the latch";
    ASSERT_TRUE(heardOneMore([&] { setLockedHint(false); }));
    EXPECT_EQ(latchHistory, (std::vector{true, false}));
    EXPECT_FALSE(panels.panels.back()->orderedIn);
}

}  // namespace
}  // namespace nimbrel
