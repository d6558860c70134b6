#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QDBusConnection>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/tray/StatusItemController.h"
#include "tests/app/x11/TestTrayHost.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

TEST(StatusItemOnTray, DocksItsIconInTheSessionsTrayWithItsMenu) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    ASSERT_TRUE(testing_support::processEventsUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));

    // The program is gone: the menu still reads, with every title at its default.
    StatusItemController controller{WeakReference<AppEnvironment>()};
    controller.install(DesktopBus::absent());
    ASSERT_NE(controller.trayIcon(), nullptr);
    EXPECT_EQ(controller.trayIcon()->contextMenu(), controller.menu());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return tray.dockedWindow().has_value(); }));

    controller.showUpdateAvailable("2.0 (45)");
    EXPECT_EQ(controller.trayIcon()->toolTip(), "Nimbrel — Version 2.0 (45) is available");
    controller.remove();
    EXPECT_EQ(controller.trayIcon(), nullptr);
}

// At login the program often starts before the desktop's panel, and before its session bus answers: its
// icon is shown once the bus is settled, with what its tooltip was told meanwhile, and docks once a tray
// appears.
TEST(StatusItemOnTray, DocksInATrayThatStartsAfterTheProgram) {
    X11TestDesktop desktop;
    ASSERT_TRUE(testing_support::processEventsUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 60000));

    StatusItemController controller{WeakReference<AppEnvironment>()};
    const auto sessionBus = std::make_shared<DesktopBus>();
    controller.install(sessionBus);
    EXPECT_EQ(controller.trayIcon(), nullptr);
    controller.showUpdateAvailable("2.0 (45)");
    sessionBus->settle(QDBusConnection(QStringLiteral("nimbrel-no-session-bus")));
    ASSERT_NE(controller.trayIcon(), nullptr);
    EXPECT_TRUE(controller.trayIcon()->isVisible());
    EXPECT_EQ(controller.trayIcon()->toolTip(), "Nimbrel — Version 2.0 (45) is available");

    TestTrayHost tray(desktop);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return tray.dockedWindow().has_value(); }, 60000));
    controller.remove();
}

// A person clicking the icon quickly, each click well within the double-click interval of the one before,
// opens, closes and opens the island again: every click does what the menu's first item does.
TEST(StatusItemOnTray, EachOfQuickClicksOnTheIconDoesWhatTheMenusFirstItemDoes) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    // Qt has heard the tray announce itself, which would otherwise make the icon anew once it is docked.
    desktop.waitForQt();
    StatusItemController controller{WeakReference<AppEnvironment>()};
    controller.install(DesktopBus::absent());
    ASSERT_NE(controller.trayIcon(), nullptr);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return tray.dockedWindow().has_value(); }));
    int picked = 0;
    QObject::connect(controller.menu()->actions().constFirst(), &QAction::triggered, [&] { ++picked; });

    desktop.movePointer(tray.iconCentre().x(), tray.iconCentre().y());
    for (int click = 1; click <= 4; ++click) {
        desktop.click(1);
        desktop.waitForQt();
        EXPECT_EQ(picked, click) << "after click " << click;
    }
    controller.remove();
}

}  // namespace
}  // namespace nimbrel
