#include <gtest/gtest.h>

#include <memory>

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

// At login the program often starts before the desktop's panel: its icon is shown all the same, and docks
// once a tray appears.
TEST(StatusItemOnTray, DocksInATrayThatStartsAfterTheProgram) {
    X11TestDesktop desktop;
    ASSERT_TRUE(testing_support::processEventsUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, 60000));

    StatusItemController controller{WeakReference<AppEnvironment>()};
    controller.install(DesktopBus::absent());
    ASSERT_NE(controller.trayIcon(), nullptr);
    EXPECT_TRUE(controller.trayIcon()->isVisible());

    TestTrayHost tray(desktop);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return tray.dockedWindow().has_value(); }, 60000));
    controller.remove();
}

}  // namespace
}  // namespace nimbrel
