/*
 * Turns the Qt drag events of the island widget into calls on the drop handler. An accepted enter
 * sets dragIsOver_, and the later events act on the handler only while it is set. A leave or a
 * drop clears it, so exited() always follows an entered(), and a drop does not call exited().
 */
#include "app/overlay/IslandDropAdapter.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "app/overlay/IslandDropPolicy.h"

namespace nimbrel {

namespace {

// Offers to copy: nothing dragged onto the island is moved away from where it lies.
void offerCopy(QDropEvent& event) {
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

}  // namespace

// The island is the QObject parent and deletes the adapter with itself. The handler is held by
// reference and must outlive the events delivered here.
IslandDropAdapter::IslandDropAdapter(QWidget& island, IslandDropHandler& handler)
    : QObject(&island), handler_(handler) {
    island.setAcceptDrops(true);
    island.installEventFilter(this);
}

bool IslandDropAdapter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto& drag = static_cast<QDragEnterEvent&>(*event);
        // A drag that starts in the program (a shelf item dragged out) is never taken back by it.
        if (drag.source() != nullptr || drag.mimeData() == nullptr ||
            !IslandDropPolicy::carriesFiles(drag.mimeData()->urls())) {
            // The flag stays unset here, so a later drop of this drag is refused too. Returning
            // true keeps the event from the widget's own handlers.
            drag.ignore();
            return true;
        }
        offerCopy(drag);
        dragIsOver_ = true;
        handler_.entered();
        return true;
    }
    case QEvent::DragMove:
        if (dragIsOver_) {
            offerCopy(static_cast<QDragMoveEvent&>(*event));
        }
        return true;
    case QEvent::DragLeave:
        if (dragIsOver_) {
            dragIsOver_ = false;
            handler_.exited();
        }
        return true;
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(*event);
        if (!dragIsOver_) {
            drop.ignore();
            return true;
        }
        dragIsOver_ = false;
        // The handler's result decides the answer to the drag's source: false leaves the drop
        // ignored.
        if (drop.mimeData() != nullptr && handler_.performDrop(drop.mimeData()->urls())) {
            offerCopy(drop);
        } else {
            drop.ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace nimbrel
