/*
 * Filters the whole application's events, handing Escape presses to the island's escape route and
 * wheel events, read as ScrollEvents, to a callback. Gestures whose end the reader finds by itself
 * reach the same callback. The filter is installed in the constructor and removed in the
 * destructor, so the application object must exist at both times.
 */
#include "app/overlay/OverlayInputMonitor.h"

#include <utility>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/WindowReader.h"

namespace nimbrel {

OverlayInputMonitor::OverlayInputMonitor(HUDStore& store, TimeSource& clock, ScrollDeviceClient* devices,
                                         ScrollConsumer scroll)
    : store_(store), reader_(clock, devices), scroll_(std::move(scroll)) {
    // The answer is dropped here: no Qt event stands behind a gesture's end, so there is nothing
    // to swallow.
    reader_.setOnGestureEnded([this](const ScrollEvent& event) { scroll_(event); });
    QCoreApplication::instance()->installEventFilter(this);
}

OverlayInputMonitor::~OverlayInputMonitor() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool OverlayInputMonitor::eventFilter(QObject* watched, QEvent* event) {
    // Key and wheel events reach the window first and then its widgets; each is taken at the window,
    // once.
    auto* const window = qobject_cast<QWindow*>(watched);
    if (window == nullptr) return false;
    if (event->type() == QEvent::KeyPress) {
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && IslandEscapeRoute::deliver(store_, watched);
    }
    if (event->type() == QEvent::Wheel) {
        return scroll_(reader_.read(*static_cast<QWheelEvent*>(event), WindowReader::identity(window)));
    }
    return false;
}

}  // namespace nimbrel
