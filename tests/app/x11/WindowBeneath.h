#pragma once

#include <cstdint>
#include <cstdlib>

#include <QColor>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

namespace nimbrel {

// Another program's window of one colour, on a connection of its own, beneath every window made after it,
// on the screen's own visual and colormap.
class WindowBeneath {
public:
    WindowBeneath(QColor fill, const QRect& geometry) : colour(fill), connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t values[] = {colour.rgb() & 0xffffffU, 1};
        xcb_create_window(connection_, screen->root_depth, window_, screen->root,
                          static_cast<std::int16_t>(geometry.x()), static_cast<std::int16_t>(geometry.y()),
                          static_cast<std::uint16_t>(geometry.width()), static_cast<std::uint16_t>(geometry.height()),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection_, window_);
        roundTrip();
    }
    ~WindowBeneath() { xcb_disconnect(connection_); }
    WindowBeneath(const WindowBeneath&) = delete;
    WindowBeneath& operator=(const WindowBeneath&) = delete;

    // Moves the window to `topLeft` on the root; it keeps its place in the stack.
    void moveTo(const QPoint& topLeft) const {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(topLeft.x()),
                                        static_cast<std::uint32_t>(topLeft.y())};
        xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        roundTrip();
    }

    const QColor colour;

private:
    // Returns once the server has handled every request sent before.
    void roundTrip() const {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

}  // namespace nimbrel
