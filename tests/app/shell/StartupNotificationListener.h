#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include <xcb/xcb.h>

#include "tests/app/shell/TestDisplayConnection.h"

namespace nimbrel {

// A connection of the test's own to an X server that reads the startup-notification messages broadcast on the
// root window from its making on: client messages of type _NET_STARTUP_INFO_BEGIN, then _NET_STARTUP_INFO, of 20
// bytes each, put together by the window that sent them up to the nul byte that ends a message.
class StartupNotificationListener {
public:
    // `display` is a name such as ":5". Throws std::runtime_error when the server cannot be reached.
    explicit StartupNotificationListener(const std::string& display);

    // The next whole message; nothing when none came by the deadline.
    std::optional<std::string> nextMessage();

private:
    void read(const xcb_client_message_event_t& part);

    TestDisplayConnection display_;
    xcb_atom_t begin_;
    xcb_atom_t more_;
    // The parts of a message so far, by the window that sends it.
    std::map<xcb_window_t, std::string> unfinished_;
    std::deque<std::string> messages_;
};

}  // namespace nimbrel
