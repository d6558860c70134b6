/*
 * Checks which desktop bus signals become lock events, and what lock state is read back beside
 * them. The fixture sends signals on one private bus as the login manager or as the screen saver's
 * owner, and four observations append what the centre reports to one shared list, heard. Delivery
 * is asynchronous, so a test processes events until the list has grown as expected before
 * comparing it. The first test follows both senders and an invalidated observation; the second
 * sends the same signals from a connection that owns neither name.
 */
#include "platform/signals/DBusDistributedSignalCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/signals/DistributedSignalObservation.h"
#include "tests/support/FakeLoginManager.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::processEventsUntil;

const QString sessionObjectPath = QString::fromLatin1(testing_support::FakeLoginManager::sessionPath);
const QString sessionInterfaceName = QStringLiteral("org.freedesktop.login1.Session");
const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The centre on a private bus that stands for both the system and the session bus, where the test's
// login manager answers and a test connection owns the screen saver's name.
class DBusDistributedSignalCenterTest : public ::testing::Test {
protected:
    DBusDistributedSignalCenterTest() {
        testing_support::qtApplication();
        // The name gets its owner before the centre is built, so the centre starts with a screen
        // saver already present.
        screenSaver.interface()->registerService(screenSaverName);
        center = std::make_unique<DBusDistributedSignalCenter>(
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
        // The first test takes front() for the screenIsLocked observation, so that signal has to
        // stay first. Each handler copies its signal because the loop variable is gone by the time
        // the handler runs.
        for (const DistributedSignal signal :
             {DistributedSignal::screenIsLocked, DistributedSignal::screenIsUnlocked,
              DistributedSignal::screenLockUIIsShown, DistributedSignal::screensaverDidStop}) {
            observations.push_back(std::make_unique<DistributedSignalObservation>(
                *center, signal, [this, signal] { heard.push_back(signal); }));
        }
    }
    ~DBusDistributedSignalCenterTest() override {
        // The observations are built on *center and their handlers write to heard. Members are
        // destroyed in reverse order, heard first, so the observations and then the centre are
        // torn down here, while what they use still exists.
        observations.clear();
        center.reset();
    }

    static void sendScreenSaverActive(QDBusConnection& from, bool active) {
        QDBusMessage signal =
            QDBusMessage::createSignal(screenSaverPath, screenSaverName, QStringLiteral("ActiveChanged"));
        signal << active;
        from.send(signal);
    }

    testing_support::PrivateBus bus;
    testing_support::FakeLoginManager manager{bus.address()};
    QDBusConnection screenSaver = bus.connect(QStringLiteral("screen saver"));
    std::unique_ptr<DBusDistributedSignalCenter> center;
    std::vector<std::unique_ptr<DistributedSignalObservation>> observations;
    std::vector<DistributedSignal> heard;
};

TEST_F(DBusDistributedSignalCenterTest, HearsTheManagersAndTheScreenSaversSignalsAndReadsBothLockKeys) {
    ASSERT_TRUE(processEventsUntil([&] { return manager.getAllCalls() == 1; }));
    // The manager having received the call does not mean its answer has reached the centre, so a
    // second wait covers the reply.
    ASSERT_TRUE(processEventsUntil([&] { return center->sessionLockReading().isScreenLocked.has_value(); }));
    EXPECT_EQ(center->sessionLockReading(), (SessionLockReading{.isOnConsole = true, .isScreenLocked = false}))
        << "an unlocked session reads as unlocked, not as unknown";

    manager.sendSessionSignal(QStringLiteral("Lock"));
    sendScreenSaverActive(screenSaver, true);
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(center->sessionLockReading().isScreenLocked, true) << "the screen saver runs";
    sendScreenSaverActive(screenSaver, false);
    // LockedHint turning true is itself told as screenIsLocked, so the three sends add three
    // entries: 2 + 3 = 5.
    manager.sendPropertiesChanged(sessionInterfaceName, {{"LockedHint", true}});
    manager.sendSessionSignal(QStringLiteral("Unlock"));
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 5; }));
    EXPECT_EQ(heard, (std::vector{DistributedSignal::screenIsLocked, DistributedSignal::screenLockUIIsShown,
                                  DistributedSignal::screensaverDidStop, DistributedSignal::screenIsLocked,
                                  DistributedSignal::screenIsUnlocked}));
    // Unlock was the last signal heard, yet LockedHint was last sent as true, and the reading
    // follows the property.
    EXPECT_EQ(center->sessionLockReading().isScreenLocked, true) << "the manager's hint";

    observations.front()->invalidate();
    EXPECT_FALSE(observations.front()->isValid());
    manager.sendSessionSignal(QStringLiteral("Lock"));
    // Unlock leaves the same sender after Lock, so once it is heard the Lock has been passed over:
    // the count goes from 5 to 6, not 7.
    manager.sendSessionSignal(QStringLiteral("Unlock"));
    ASSERT_TRUE(processEventsUntil([&] { return heard.size() == 6; }));
    EXPECT_EQ(heard.back(), DistributedSignal::screenIsUnlocked) << "an invalidated observation runs nothing";
}

TEST_F(DBusDistributedSignalCenterTest, LockAndUnlockSignalsFromAnyOtherSenderChangeNothing) {
    ASSERT_TRUE(processEventsUntil([&] { return manager.getAllCalls() == 1; }));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    // These carry the session's own path and interface, so the sender is all that tells them from
    // the manager's.
    impostor.send(QDBusMessage::createSignal(sessionObjectPath, sessionInterfaceName, QStringLiteral("Lock")));
    impostor.send(QDBusMessage::createSignal(sessionObjectPath, sessionInterfaceName, QStringLiteral("Unlock")));
    sendScreenSaverActive(impostor, true);
    // A call on the same connection returns once the bus has routed the signals before it.
    ASSERT_TRUE(impostor.interface()->isServiceRegistered(screenSaverName).value());

    // The bus hands the program its messages in the order it routed them: the impostor's come first.
    sendScreenSaverActive(screenSaver, false);
    ASSERT_TRUE(processEventsUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector{DistributedSignal::screensaverDidStop});
    EXPECT_EQ(center->sessionLockReading().isScreenLocked, false);
}

}  // namespace
}  // namespace nimbrel
