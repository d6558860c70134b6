#include "app/expanded/WindowReader.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace nimbrel {

WindowReader::WindowReader(QWidget& watched, std::function<void(QWindow*)> onResolve)
    : watched_(watched), onResolve_(std::move(onResolve)) {
    watched_.installEventFilter(this);
}

std::uintptr_t WindowReader::identity(QWindow* window) {
    return window ? static_cast<std::uintptr_t>(window->winId()) : 0;
}

bool WindowReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &watched_ && onResolve_) {
        // A widget is hidden whenever it leaves its window (a new parent hides it) or the window closes.
        if (event->type() == QEvent::Show) onResolve_(watched_.window()->windowHandle());
        if (event->type() == QEvent::Hide) onResolve_(nullptr);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nimbrel
