/*
 * Borrows the X connection that Qt opened and answers questions on it: its first root window,
 * whether it has broken, and the atom of a name. Nothing is kept between calls, so each asks Qt
 * afresh and copes with an application object that does not exist.
 */
#include "platform/x11/QtX11Connection.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

namespace nimbrel {

std::optional<QtX11Connection> qtX11Connection() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    return QtX11Connection{.connection = connection, .root = screen->root};
}

bool qtX11ConnectionBroken() {
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr && x11->connection() != nullptr && xcb_connection_has_error(x11->connection()) != 0;
}

std::uint32_t internX11Atom(xcb_connection_t* connection, std::string_view name) {
    // The name's length is sent with it, so the view needs no nul at its end.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_generic_error_t* error = nullptr;
    const X11Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, &error));
    // Owns the error, which would leak otherwise; it comes with a null reply, and so with no atom.
    const X11Reply<xcb_generic_error_t> failure(error);
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

}  // namespace nimbrel
