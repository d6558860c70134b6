/*
 * Filters the events of the application's objects for the creation of a native window, and has the
 * panel backend set the colormap of each one.
 */
#include "platform/x11/X11ScreenColormaps.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include "platform/overlay/X11PanelBackend.h"

namespace nimbrel {

void X11ScreenColormaps::install() {
    if (X11PanelBackend::connection() == nullptr) return;
    // The application object is its parent and deletes it. A second call would add a second
    // filter.
    qGuiApp->installEventFilter(new X11ScreenColormaps(qGuiApp));
}

bool X11ScreenColormaps::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::PlatformSurface ||
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated) {
        return false;
    }
    // The native window exists by this event, so asking for its id does not create one.
    if (auto* const window = qobject_cast<QWindow*>(watched)) {
        if (const auto x11 = X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window->winId()))) {
            x11->useScreenColormap();
        }
    }
    return false;
}

}  // namespace nimbrel
