/*
 * Drives the lock-screen widget through a real message bus: the test's own connection sends the
 * screen saver's ActiveChanged signal, the signal centre receives it, and the controller turns it
 * into a reported lock state and a panel mode. Two kinds of waiting are needed. The signal arrives
 * only while Qt's event loop runs, and work posted to the main executor runs only when the test
 * drains it, so the test waits for the state first and looks at the panels after the drain.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "platform/signals/DBusDistributedSignalCenter.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::playingTrack;
using testing_support::processEventsUntil;

const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The widget over the real signal centre on a private bus that stands for the system and the session
// bus, with no login manager on it: a test connection owns the screen saver's name and sends its signals.
class LockScreenWidgetScreenSaverTest : public ::testing::Test, public testing_support::LockWidgetParts {
protected:
    LockScreenWidgetScreenSaverTest() {
        // The name is claimed before the centre is built, so the centre starts on a bus where the
        // screen saver already has an owner.
        screenSaver.interface()->registerService(screenSaverName);
        center = std::make_unique<DBusDistributedSignalCenter>(
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))),
            DesktopBus::settledOn(bus.connect(QStringLiteral("program"))));
        controller = startWidget(*center);
    }
    ~LockScreenWidgetScreenSaverTest() override {
        // The centre must outlive the widget started over it, so the widget goes first.
        controller.reset();
        center.reset();
    }

    void sendActive(bool active) {
        QDBusMessage signal =
            QDBusMessage::createSignal(screenSaverPath, screenSaverName, QStringLiteral("ActiveChanged"));
        signal << active;
        screenSaver.send(signal);
    }

    testing_support::PrivateBus bus;
    QDBusConnection screenSaver = bus.connect(QStringLiteral("screen saver"));
    std::unique_ptr<DBusDistributedSignalCenter> center;
    std::unique_ptr<LockScreenWidgetController> controller;
};

TEST_F(LockScreenWidgetScreenSaverTest,
       WithoutALoginManagerTheRunningScreenSaverReadsAsLockedAndTheCardTakesThePointer) {
    media.set(playingTrack());
    EXPECT_FALSE(controller->reportedSystemLockState().has_value()) << "nobody has said anything yet";

    sendActive(true);
    ASSERT_TRUE(processEventsUntil([&] { return controller->isScreenLocked().value(); }));
    mainExecutor.runUntilIdle();
    EXPECT_EQ(controller->reportedSystemLockState(), true);
    ASSERT_FALSE(panels.panels.empty());
    EXPECT_TRUE(panels.panels.back()->orderedIn);
    EXPECT_EQ(panels.panels.back()->mode, OverlayPanel::InteractionMode::pointer)
        << "a media card on a session read as locked takes the pointer";

    sendActive(false);
    // An empty optional does not equal false, so the wait ends on a reported unlock and not on a
    // state nobody has reported.
    ASSERT_TRUE(processEventsUntil([&] { return controller->reportedSystemLockState() == false; }));
    mainExecutor.runUntilIdle();
    EXPECT_EQ(panels.panels.back()->mode, OverlayPanel::InteractionMode::passive);
}

}  // namespace
}  // namespace nimbrel
