#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <xcb/xcb.h>

namespace nimbrel {

// A connection of the test's own to the X server that a copy of the program runs on, which reads the events
// it selects on the root window.
class TestDisplayConnection {
public:
    // `display` is a name such as ":5"; `rootEvents` the event mask selected on the root window. Throws
    // std::runtime_error when the server cannot be reached.
    TestDisplayConnection(const std::string& display, std::uint32_t rootEvents);
    ~TestDisplayConnection();
    TestDisplayConnection(const TestDisplayConnection&) = delete;
    TestDisplayConnection& operator=(const TestDisplayConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const std::string& name);
    // Hands each event that comes to `handle` until `condition` holds; false when it still does not by the
    // deadline.
    bool readUntil(const std::function<bool()>& condition,
                   const std::function<void(const xcb_generic_event_t&)>& handle = {});

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace nimbrel
