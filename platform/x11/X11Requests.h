#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

// The X11 requests that more than one part of the window-system layer makes, each checked: an error
// reply (a window that has gone) is dropped here and shows as an absent answer, rather than reaching
// Qt's event queue. Include only from .cpp files of platform/.
namespace nimbrel::x11 {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The reply to a request, or null when the server answered with an error.
template <typename Reply, typename Cookie>
ReplyPointer<Reply> replyTo(Reply* (*receive)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                            xcb_connection_t* connection, Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    ReplyPointer<Reply> reply(receive(connection, cookie, &error));
    std::free(error);
    return reply;
}

// Waits for a request without a reply and drops its error, if any.
void settle(xcb_connection_t* connection, xcb_void_cookie_t cookie);

// The atom of `name`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

// The active window that the window manager announces on `root`; nothing without one.
std::optional<xcb_window_t> activeWindow(xcb_connection_t* connection, xcb_window_t root);

// Adds property-change events of `window` to what this connection asks of it, or takes them away,
// leaving the rest of its event mask as it was.
void selectPropertyChanges(xcb_connection_t* connection, xcb_window_t window, bool select);

}  // namespace nimbrel::x11
