#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QMenu>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include "app/tray/StatusItemController.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// A system tray of the test's own: it owns the tray selection of screen 0, tells the screen's clients so
// (the MANAGER message on the root window), and reads the dock requests that come to it, as a desktop
// panel does.
struct TestTrayHost {
    explicit TestTrayHost(X11TestDesktop& server) : desktop(server) {
        xcb_connection_t* connection = desktop.connection();
        window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, desktop.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::uint32_t selection = desktop.atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = desktop.root();
        manager.type = desktop.atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window;
        xcb_send_event(connection, 0, desktop.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        desktop.sync();
    }
    ~TestTrayHost() {
        xcb_destroy_window(desktop.connection(), window);
        desktop.sync();
    }

    // The window whose docking was asked for, once a request came.
    std::optional<std::uint32_t> dockedWindow() {
        const std::uint32_t opcode = desktop.atom("_NET_SYSTEM_TRAY_OPCODE");
        while (xcb_generic_event_t* event = xcb_poll_for_event(desktop.connection())) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == opcode &&
                message->data.data32[1] == 0) {
                docked = message->data.data32[2];
            }
            std::free(event);
        }
        return docked;
    }

    X11TestDesktop& desktop;
    std::uint32_t window = 0;
    std::optional<std::uint32_t> docked;
};

TEST(StatusItemOnTray, DocksItsIconInTheSessionsTrayWithItsMenu) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    ASSERT_TRUE(testing_support::processEventsUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));

    // The program is gone: the menu still reads, with every title at its default.
    StatusItemController controller{WeakReference<AppEnvironment>()};
    controller.install();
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
    controller.install();
    ASSERT_NE(controller.trayIcon(), nullptr);
    EXPECT_TRUE(controller.trayIcon()->isVisible());

    TestTrayHost tray(desktop);
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return tray.dockedWindow().has_value(); }, 60000));
    controller.remove();
}

}  // namespace
}  // namespace nimbrel
