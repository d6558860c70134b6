/*
 * Makes xcb requests and waits for the server's answer to each before going on, so that a failure
 * is known, and its error freed, by the time a function returns. That costs a round trip a
 * request: finding the active window or changing an event selection takes two. No atom is
 * remembered between calls.
 */
#include "platform/x11/X11Requests.h"

#include <cstring>

namespace nimbrel::x11 {

void settle(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    // The check gives null on success, which free accepts. It needs the cookie of a `_checked`
    // request; the error of an unchecked one goes to the event queue instead.
    std::free(xcb_request_check(connection, cookie));
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const auto reply = replyTo(xcb_intern_atom_reply, connection,
                               xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<xcb_window_t> activeWindow(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
    if (root == XCB_WINDOW_NONE || active == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto reply = replyTo(xcb_get_property_reply, connection,
                               xcb_get_property(connection, 0, root, active, XCB_ATOM_WINDOW, 0, 1));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    return window == XCB_WINDOW_NONE ? std::nullopt : std::optional(window);
}

void selectPropertyChanges(xcb_connection_t* connection, xcb_window_t window, bool select) {
    const auto attributes =
        replyTo(xcb_get_window_attributes_reply, connection, xcb_get_window_attributes(connection, window));
    if (!attributes) {
        return;
    }
    // Setting the mask replaces all that this connection selected on the window, so Qt's own
    // selections must be carried over. From 0x20000, selecting gives 0x420000, and taking away
    // gives 0x20000 again.
    const std::uint32_t others = attributes->your_event_mask & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE};
    const std::uint32_t mask = select ? (others | XCB_EVENT_MASK_PROPERTY_CHANGE) : others;
    settle(connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask));
}

}  // namespace nimbrel::x11
