/*
 * Listens in Qt's native event stream for changes of two X properties: the active window named on
 * the root window, and the state of that window. When the active window changes, the state watch
 * moves to the new window before the callback runs; a state change runs the callback alone. A
 * root_ of 0 means that the constructor stopped early, so the destructor has nothing to undo.
 */
#include "platform/workspace/X11ActiveWindowMonitor.h"

#include <utility>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include "platform/overlay/X11PanelBackend.h"
#include "platform/x11/X11Requests.h"

namespace nimbrel {

namespace {

// The program's own windows keep the event masks Qt gave them.
bool isOwnWindow(xcb_window_t window) {
    const auto windows = QGuiApplication::allWindows();
    for (const QWindow* const own : windows) {
        // Calling winId() would create a native window for one that has none yet, so the handle is
        // checked first.
        if (own->handle() != nullptr && own->winId() == window) {
            return true;
        }
    }
    return false;
}

}  // namespace

X11ActiveWindowMonitor::X11ActiveWindowMonitor(std::function<void()> onChange) : onChange_(std::move(onChange)) {
    xcb_connection_t* const connection = X11PanelBackend::connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return;
    }
    root_ = screen->root;
    activeWindowAtom_ = x11::atom(connection, "_NET_ACTIVE_WINDOW");
    stateAtom_ = x11::atom(connection, "_NET_WM_STATE");
    x11::selectPropertyChanges(connection, root_, true);
    // The window that is already active gets its watch here, since no event will announce it.
    watchActiveWindow();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ActiveWindowMonitor::~X11ActiveWindowMonitor() {
    if (root_ == 0) {
        return;
    }
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    if (xcb_connection_t* const connection = X11PanelBackend::connection(); connection != nullptr && watched_ != 0) {
        x11::selectPropertyChanges(connection, watched_, false);
    }
}

void X11ActiveWindowMonitor::watchActiveWindow() {
    xcb_connection_t* const connection = X11PanelBackend::connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_window_t active = x11::activeWindow(connection, root_).value_or(XCB_WINDOW_NONE);
    if (active == watched_) {
        return;
    }
    // The old watch ends even when no new one follows: with no active window, or one of the
    // program's own, watched_ stays 0 and no state change is reported.
    if (watched_ != 0) {
        x11::selectPropertyChanges(connection, watched_, false);
        watched_ = 0;
    }
    if (active != XCB_WINDOW_NONE && !isOwnWindow(active)) {
        x11::selectPropertyChanges(connection, active, true);
        watched_ = active;
    }
}

bool X11ActiveWindowMonitor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) {
        return false;
    }
    const auto* const event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off: 0x9c and 0x1c
    // both count as PropertyNotify (28).
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* const property = static_cast<const xcb_property_notify_event_t*>(message);
    if (property->window == root_ && property->atom == activeWindowAtom_) {
        watchActiveWindow();
        onChange_();
    } else if (watched_ != 0 && property->window == watched_ && property->atom == stateAtom_) {
        onChange_();
    }
    // Returning false leaves the event to Qt and to other filters.
    return false;
}

}  // namespace nimbrel
