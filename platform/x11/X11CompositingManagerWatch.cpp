#include "platform/x11/X11CompositingManagerWatch.h"

#include <utility>

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "platform/x11/QtX11Connection.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel {

X11CompositingManagerWatch::X11CompositingManagerWatch(std::function<void()> onChange)
    : onChange_(std::move(onChange)) {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) return;
    const xcb_query_extension_reply_t* const fixes = xcb_get_extension_data(x11->connection, &xcb_xfixes_id);
    selection_ = x11::atom(x11->connection, "_NET_WM_CM_S0");
    if (fixes == nullptr || fixes->present == 0 || selection_ == XCB_ATOM_NONE) return;
    // Selected on the root and left so when the watch goes: the selection's events are few, and another
    // watch of this connection may rely on the same selection. Qt has agreed the extension's version on its
    // connection.
    x11::settle(x11->connection,
                xcb_xfixes_select_selection_input_checked(x11->connection, x11->root, selection_,
                                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE));
    selectionEvent_ = static_cast<std::uint8_t>(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    const auto owner = x11::replyTo(xcb_get_selection_owner_reply, x11->connection,
                                    xcb_get_selection_owner(x11->connection, selection_));
    running_ = owner && owner->owner != XCB_WINDOW_NONE;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositingManagerWatch::~X11CompositingManagerWatch() {
    if (selectionEvent_ != 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11CompositingManagerWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != selectionEvent_) return false;
    const auto* const notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    // A new owner, or none once the owner's window or client has gone.
    const bool running = notify->owner != XCB_WINDOW_NONE;
    if (notify->selection != selection_ || running == running_) return false;
    running_ = running;
    onChange_();
    return false;
}

}  // namespace nimbrel
