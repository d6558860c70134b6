/*
 * Lays cards out in a row that keeps its natural width inside a scroll area, and moves that row
 * sideways under two edge fades. The hidden horizontal scroll bar holds the position and range:
 * wheel steps set its value, and its signals place the fades anew. Changing the cards resizes the
 * row and reports the new content width to the paging exclusion, if the environment gave one.
 */
#include "app/shelf/ShelfStripView.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/design/AppearanceModel.h"
#include "app/design/EdgeFadeView.h"
#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

ShelfStripView::ShelfStripView(const ShelfViewEnvironment& environment, std::string id, QWidget* parent)
    : QScrollArea(parent),
      environment_(environment),
      row_(new QWidget),
      layout_(new QHBoxLayout(row_)),
      leadingFade_(new EdgeFadeView(Qt::LeftEdge, this)),
      trailingFade_(new EdgeFadeView(Qt::RightEdge, this)) {
    setFrameShape(QFrame::NoFrame);
    // The cards take the focus, one by one; the strip around them is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    layout_->setContentsMargins(0, 1, 0, 1);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Holds the row at its layout's size hint, whatever the viewport's width; the part that does
    // not fit becomes the scroll range.
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(row_);
    setWidgetResizable(false);
    // The scroll area fills what it is given with the window colour: the island shows through instead.
    row_->setAutoFillBackground(false);
    if (environment.excludeFromPaging) exclusion_ = environment.excludeFromPaging(*this, std::move(id));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFades(); });
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeFades(); });
}

// Takes every old card out of the layout and adds the new list in order, which also reorders kept
// cards. Going from A, B, C to C, A drops B and appends C, then A.
void ShelfStripView::setCards(const std::vector<QWidget*>& cards, double spacing) {
    for (QWidget* old : this->cards()) {
        layout_->removeWidget(old);
        if (std::find(cards.begin(), cards.end(), old) != cards.end()) continue;
        // Hidden at once, because deleteLater() leaves it alive until the event loop runs.
        old->hide();
        old->deleteLater();
    }
    layout_->setSpacing(static_cast<int>(std::lround(spacing)));
    for (QWidget* card : cards) {
        layout_->addWidget(card);
        card->show();
    }
    row_->adjustSize();
    updateGeometry();
    publishContentWidth();
}

std::vector<QWidget*> ShelfStripView::cards() const {
    std::vector<QWidget*> result;
    for (int index = 0; index < layout_->count(); ++index) {
        if (QWidget* card = layout_->itemAt(index)->widget()) result.push_back(card);
    }
    return result;
}

double ShelfStripView::contentWidth() const {
    return layout_->sizeHint().width();
}

QSize ShelfStripView::sizeHint() const {
    // At least 1 wide, even without cards.
    return {std::max(layout_->sizeHint().width(), 1), layout_->sizeHint().height()};
}

QSize ShelfStripView::minimumSizeHint() const {
    return {1, layout_->sizeHint().height()};
}

void ShelfStripView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeFades();
}

void ShelfStripView::placeFades() {
    const QRect strip = viewport()->geometry();
    // Capped at half the strip so the two fades do not overlap: a strip 30 wide allows at most 15
    // each.
    const int reach = std::min(EdgeFadeView::reach(environment_.appearance.sizeScale().value()), strip.width() / 2);
    leadingFade_->setGeometry(strip.left(), strip.top(), reach, strip.height());
    // QRect::right() is the last pixel inside, hence the + 1: with left 0, width 300 and a reach
    // of 24, the fade starts at 276 and ends on 299.
    trailingFade_->setGeometry(strip.right() + 1 - reach, strip.top(), reach, strip.height());
    const QScrollBar* bar = horizontalScrollBar();
    // When the cards fit, minimum, value and maximum coincide and both fades are hidden.
    leadingFade_->setVisible(bar->value() > bar->minimum());
    trailingFade_->setVisible(bar->value() < bar->maximum());
    leadingFade_->raise();
    trailingFade_->raise();
}

void ShelfStripView::wheelEvent(QWheelEvent* event) {
    // Both axes scroll the strip sideways.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel deltas win where the device sends them, and the horizontal part wins over the
    // vertical. Otherwise a wheel notch of 120 becomes 30 pixels.
    const int step = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                      : (angle.x() != 0 ? angle.x() : angle.y()) / 4;
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - step);
    // setValue() clamps to the range, so at either end nothing moves and the event is left for the
    // parent.
    event->setAccepted(bar->value() != before);
}

void ShelfStripView::publishContentWidth() {
    // The function is empty when no exclusion was set up, and calling an empty one throws.
    if (exclusion_) exclusion_(contentWidth());
}

}  // namespace nimbrel
