/*
 * Compares each window destruction that the server reports to Qt's connection with the native
 * window that one widget has at that moment, and calls back on a match. The widget is held by
 * reference and read on each such event.
 */
#include "platform/x11/X11WindowDestroyWatch.h"

#include <utility>

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include "platform/overlay/X11PanelBackend.h"

namespace nimbrel {

X11WindowDestroyWatch::X11WindowDestroyWatch(const QWidget& window, std::function<void()> onDestroyed)
    : window_(window), onDestroyed_(std::move(onDestroyed)) {
    if (X11PanelBackend::connection() == nullptr) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Set only once the filter is installed, so that the destructor removes just what was added.
    following_ = true;
}

X11WindowDestroyWatch::~X11WindowDestroyWatch() {
    if (following_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// Qt selects the structure events of its windows, so the server reports a window's end to it.
bool X11WindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || message == nullptr) return false;
    const auto* const event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const auto* const destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Unlike `winId`, this creates no native window for a widget without one; it gives 0, which
    // must not match.
    const WId native = window_.internalWinId();
    if (native != 0 && destroyed->window == native) onDestroyed_();
    return false;
}

}  // namespace nimbrel
