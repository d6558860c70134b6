/*
 * Turns left-button events into the configuration's callbacks by keeping a record of the current
 * press: a copy of its event, its click count, whether it began on the remove rectangle and
 * whether it became a drag. beginPress() fills the record, a move may mark it as a drag, and the
 * release decides what the gesture was and clears it. Selection is reported on the press, plain
 * and double clicks on the release.
 */
#include "app/shelf/ShelfCardMouseView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace nimbrel {

ShelfCardMouseView::ShelfCardMouseView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(false);
}

void ShelfCardMouseView::setConfiguration(Configuration configuration) {
    configuration_ = std::move(configuration);
    setToolTip(configuration_.toolTipText ? plainToolTip(*configuration_.toolTipText) : QString());
}

void ShelfCardMouseView::enterEvent(QEnterEvent*) {
    configuration_.onHoverChange(true);
}

void ShelfCardMouseView::leaveEvent(QEvent*) {
    configuration_.onHoverChange(false);
}

void ShelfCardMouseView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt reports a third quick press as an ordinary one, so the time since the double click tells
    // them apart. A count of 3 still reports the press but triggers neither click callback on
    // release.
    const bool thirdClick = sinceDoubleClick_.isValid() &&
                            sinceDoubleClick_.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
    sinceDoubleClick_.invalidate();
    beginPress(event, thirdClick ? 3 : 1);
}

void ShelfCardMouseView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    sinceDoubleClick_.start();
    beginPress(event, 2);
}

void ShelfCardMouseView::beginPress(QMouseEvent* event, int clickCount) {
    // The event ends with its handler, so later moves are measured from a copy.
    mouseDownEvent_.reset(static_cast<QMouseEvent*>(event->clone()));
    clickCount_ = clickCount;
    dragStarted_ = false;
    pressBeganInRemoveRect_ = removeRectContains(event->position());
    if (pressBeganInRemoveRect_) return;
    const auto modifiers = event->modifiers();
    configuration_.onMouseDown(modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier));
}

void ShelfCardMouseView::mouseMoveEvent(QMouseEvent* event) {
    if (!mouseDownEvent_ || dragStarted_ || pressBeganInRemoveRect_) return;
    const QPointF moved = event->scenePosition() - mouseDownEvent_->scenePosition();
    // Squares are compared, so no root is needed: a move of (3, 2) gives 13 and is still a click,
    // while (3, 3) gives 18 and starts the drag.
    if (QPointF::dotProduct(moved, moved) < dragThresholdSquared) return;
    dragStarted_ = true;
    // The press outlives a drag-out that closes the island or rebuilds the card.
    const std::unique_ptr<QMouseEvent> press(static_cast<QMouseEvent*>(mouseDownEvent_->clone()));
    configuration_.beginDrag(*press, *this);
}

void ShelfCardMouseView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDownEvent_) return;
    const bool clicked = !dragStarted_;
    const bool onRemove = pressBeganInRemoveRect_;
    const int count = clickCount_;
    const auto modifiers = event->modifiers();
    // The press is read out and cleared before any callback runs, so a callback that changes the
    // view doesn't meet a stale press.
    resetPress();
    if (!clicked) return;
    if (onRemove) {
        if (removeRectContains(event->position())) configuration_.onRemoveClick();
        return;
    }
    if (count == 2) {
        configuration_.onDoubleClick();
    } else if (count == 1 && !modifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier)) {
        configuration_.onPlainClickUp();
    }
}

void ShelfCardMouseView::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu = configuration_.contextMenu();
    if (!menu) return;
    event->accept();
    menu->exec(event->globalPos());
}

bool ShelfCardMouseView::removeRectContains(QPointF point) const {
    const std::optional<QRectF> rect = configuration_.removeRect(QSizeF(size()));
    return rect && rect->contains(point);
}

void ShelfCardMouseView::resetPress() {
    mouseDownEvent_.reset();
    pressBeganInRemoveRect_ = false;
    dragStarted_ = false;
    clickCount_ = 0;
}

QString plainToolTip(const QString& text) {
    // The paragraph makes Qt read the text as rich text, and escaping then shows a name such as
    // "<b>a" literally; white-space:pre keeps its spaces and line breaks.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace nimbrel
