/*
 * Learns at construction whether the screen's compositing selection has an owner, then follows the
 * owner through XFixes events seen in a native event filter. A setup step that finds something
 * lacking returns early and leaves the monitor inert: not compositing, with no filter installed.
 * The filter goes in last, once the selection, the event number and the first state it compares
 * with are known.
 */
#include "platform/X11CompositorMonitor.h"

#include <string>
#include <utility>

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include "platform/QtX11Connection.h"
#include "platform/X11Requests.h"

namespace nimbrel {

namespace {

// The number of the screen whose root window is `root`; 0 when none has it.
int screenNumber(xcb_connection_t* connection, xcb_window_t root) {
    // Screens are numbered by their order in the connection's setup, so the second root gives 1
    // and the name "_NET_WM_CM_S1".
    int number = 0;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem > 0;
         xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root) return number;
    }
    return 0;
}

}  // namespace

X11CompositorMonitor::X11CompositorMonitor(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    const std::optional<QtX11Connection> x11 = qtX11Connection();
    if (!x11) return;
    xcb_connection_t* const connection = x11->connection;
    const xcb_query_extension_reply_t* const xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (xfixes == nullptr || xfixes->present == 0) return;
    // A client says which version it speaks before it uses the extension.
    if (!x11::replyTo(xcb_xfixes_query_version_reply, connection,
                      xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION))) {
        return;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(connection, x11->root));
    selection_ = internX11Atom(connection, name);
    if (selection_ == XCB_ATOM_NONE) return;
    // The server assigns an extension's event numbers per run, so the filter adds its event's
    // offset to this base.
    firstXFixesEvent_ = xfixes->first_event;
    // The same selection on the same window for this connection: Qt follows the compositor this way as
    // well, so the selection stays as it is when this monitor goes.
    x11::settle(connection,
                xcb_xfixes_select_selection_input_checked(connection, x11->root, selection_,
                                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE));
    // Asked only after the events are selected: a change after this answer then still arrives as
    // an event, where the reverse order would leave a gap.
    const auto owner =
        x11::replyTo(xcb_get_selection_owner_reply, connection, xcb_get_selection_owner(connection, selection_));
    compositing_ = owner && owner->owner != XCB_WINDOW_NONE;
    watching_ = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11CompositorMonitor::~X11CompositorMonitor() {
    // Only an installed filter is removed, and the application object may already be gone.
    if (watching_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11CompositorMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* const event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 0xD7 and 0x57 are
    // the same kind.
    if ((event->response_type & 0x7f) != firstXFixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) return false;
    const auto* const notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
    if (notify->selection != selection_) return false;
    const bool compositing = notify->owner != XCB_WINDOW_NONE;
    // A handover straight from one owner to another changes nothing here, so nothing is told.
    if (compositing != compositing_) {
        compositing_ = compositing;
        onChange_();
    }
    // Never consumed, since Qt follows the same events.
    return false;
}

}  // namespace nimbrel
