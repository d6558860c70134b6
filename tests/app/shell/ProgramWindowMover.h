#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QPoint>

#include <xcb/xcb.h>

#include "tests/app/shell/TestDisplayConnection.h"

namespace nimbrel {

// A connection of the test's own to the X server that a copy of the program runs on, which moves that
// copy's windows as a person does through a window manager (the server has none: the window moves at
// once) and tells when the copy has handled a move.
class ProgramWindowMover {
public:
    // `display` is a name such as ":5". Throws std::runtime_error when the server cannot be reached.
    explicit ProgramWindowMover(const std::string& display);

    // The top-level window titled `title` once it is viewable; nothing when none is by the deadline.
    std::optional<xcb_window_t> waitForWindow(const std::string& title);
    // Moves the window's top-left corner to `to`, then pings it (_NET_WM_PING): true once the copy has
    // answered, and so has handled the move, which came before the ping; false when it did not in time.
    bool move(xcb_window_t window, QPoint to);

private:
    bool isViewableWithTitle(xcb_window_t window, const std::string& title);

    TestDisplayConnection display_;
    xcb_connection_t* connection_ = display_.get();
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t ping_ = XCB_ATOM_NONE;
    std::uint32_t pings_ = 0;
};

}  // namespace nimbrel
