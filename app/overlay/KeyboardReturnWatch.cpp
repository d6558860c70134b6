/*
 * Keeps an event filter on the top-level widget that holds Qt's keyboard focus, and calls the
 * callback when that widget hides.
 */
#include "app/overlay/KeyboardReturnWatch.h"

#include <utility>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "app/expanded/IslandEscapeRoute.h"

namespace nimbrel {

KeyboardReturnWatch::KeyboardReturnWatch(std::function<void()> windowHidden) : windowHidden_(std::move(windowHidden)) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* holder) { follow(holder); });
    // The signal reports changes alone, so a window that already has the focus is taken up here.
    follow(QGuiApplication::focusWindow());
}

KeyboardReturnWatch::~KeyboardReturnWatch() {
    if (holder_) holder_->removeEventFilter(this);
}

void KeyboardReturnWatch::follow(QWindow* holder) {
    // The filter leaves the old widget first, so at most one widget is watched at a time.
    if (holder_) holder_->removeEventFilter(this);
    holder_ = nullptr;
    for (QWidget* const window : QApplication::topLevelWidgets()) {
        if (holder != nullptr && window->windowHandle() == holder) holder_ = window;
    }
    if (holder_ && IslandEscapeRoute::belongsToOverlayPanel(holder_)) holder_ = nullptr;
    if (holder_) holder_->installEventFilter(this);
}

bool KeyboardReturnWatch::eventFilter(QObject* watched, QEvent* event) {
    // Qt hides a window that closes without telling that the keyboard left it.
    if (watched == holder_.data() && event->type() == QEvent::Hide) windowHidden_();
    // False lets the event go on to the widget.
    return false;
}

}  // namespace nimbrel
