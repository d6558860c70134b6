#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include "tests/app/x11/X11TestDesktop.h"

namespace nimbrel {

// A system tray of the test's own, on the test desktop's connection: it owns the tray selection of screen
// 0, tells the screen's clients so (the MANAGER message on the root window), and takes in the icon whose
// docking is asked for, as a desktop panel does: the icon's window goes into the tray's own window (a
// grey strip no window manager handles, at `area`) and is told it is embedded, and then it shows.
// Requests are read while the test asks for the docked window.
class TestTrayHost {
public:
    explicit TestTrayHost(X11TestDesktop& desktop, QRect area = QRect(0, 1056, 48, 24))
        : desktop_(desktop), area_(area) {
        xcb_connection_t* const connection = desktop.connection();
        window_ = xcb_generate_id(connection);
        const std::uint32_t values[] = {0x808080, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, desktop.root(),
                          static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                          static_cast<std::uint16_t>(area.width()), static_cast<std::uint16_t>(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection, window_);
        const std::uint32_t selection = desktop.atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(connection, window_, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = desktop.root();
        manager.type = desktop.atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = window_;
        xcb_send_event(connection, 0, desktop.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        desktop.sync();
    }
    ~TestTrayHost() {
        // As a tray that quits, it gives the icon back to the root before its own window goes.
        if (docked_) xcb_reparent_window(desktop_.connection(), *docked_, desktop_.root(), 0, 0);
        xcb_destroy_window(desktop_.connection(), window_);
        desktop_.sync();
    }
    TestTrayHost(const TestTrayHost&) = delete;
    TestTrayHost& operator=(const TestTrayHost&) = delete;

    // The icon's window, once its docking was asked for; it is taken in then.
    std::optional<std::uint32_t> dockedWindow() {
        const std::uint32_t opcode = desktop_.atom("_NET_SYSTEM_TRAY_OPCODE");
        while (xcb_generic_event_t* event = xcb_poll_for_event(desktop_.connection())) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == opcode &&
                message->data.data32[1] == 0 && !docked_) {
                embed(message->data.data32[2]);
            }
            std::free(event);
        }
        return docked_;
    }

    // The root position of the middle of the icon's place in the tray (22 × 22 pixels, one in from its
    // top left corner).
    QPoint iconCentre() const { return area_.topLeft() + QPoint(iconInset + 11, iconInset + 11); }

private:
    static constexpr int iconInset = 1;

    void embed(std::uint32_t icon) {
        xcb_connection_t* const connection = desktop_.connection();
        xcb_reparent_window(connection, icon, window_, iconInset, iconInset);
        xcb_client_message_event_t embedded{};
        embedded.response_type = XCB_CLIENT_MESSAGE;
        embedded.format = 32;
        embedded.window = icon;
        embedded.type = desktop_.atom("_XEMBED");
        embedded.data.data32[0] = XCB_CURRENT_TIME;
        embedded.data.data32[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
        embedded.data.data32[3] = window_;
        xcb_send_event(connection, 0, icon, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&embedded));
        xcb_map_window(connection, icon);
        desktop_.sync();
        docked_ = icon;
    }

    X11TestDesktop& desktop_;
    QRect area_;
    std::uint32_t window_ = 0;
    std::optional<std::uint32_t> docked_;
};

}  // namespace nimbrel
