/*
 * Connects to an X server and pumps its events for a test. The constructor selects the root
 * window's events, so those that follow queue up on the connection, and readUntil later drains
 * them into the caller's handler between checks of the condition.
 */
#include "tests/app/shell/TestDisplayConnection.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <poll.h>

#include "tests/support/ConditionWait.h"

namespace nimbrel {

TestDisplayConnection::TestDisplayConnection(const std::string& display, std::uint32_t rootEvents)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
    // xcb_connect reports failure through an error state and not a null pointer, and the failed
    // connection must still be released. That happens here because a constructor that throws never
    // gets its destructor run.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        throw std::runtime_error("cannot connect to the X server " + display);
    }
    // The root of the first screen the server lists, whatever screen the display name asks for.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Waiting for the check makes a round trip, so the server has handled the selection before the
    // constructor returns.
    std::free(xcb_request_check(
        connection_, xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents)));
}

TestDisplayConnection::~TestDisplayConnection() {
    xcb_disconnect(connection_);
}

xcb_atom_t TestDisplayConnection::atom(const std::string& name) {
    // The zero passed to xcb_intern_atom makes the server create a name it does not know yet. The
    // reply is malloc'ed, hence std::free as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_,
                              xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool TestDisplayConnection::readUntil(const std::function<bool()>& condition,
                                      const std::function<void(const xcb_generic_event_t&)>& handle) {
    // Blocks until the server sent something, for at most a tenth of a second, then reads what came.
    const auto step = [&] {
        pollfd ready{.fd = xcb_get_file_descriptor(connection_), .events = POLLIN, .revents = 0};
        const bool sent = ::poll(&ready, 1, 100) > 0;
        // Drained even when poll timed out: xcb may have queued events while it read a reply, and
        // the descriptor no longer shows those as readable.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if (handle) handle(*event);
            std::free(event);
        }
        return sent;
    };
    return testing_support::waitUntil(condition, step);
}

}  // namespace nimbrel
