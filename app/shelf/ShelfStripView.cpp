#include "app/shelf/ShelfStripView.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/shelf/ShelfViewEnvironment.h"

namespace nimbrel {

ShelfStripView::ShelfStripView(const ShelfViewEnvironment& environment, std::string id, QWidget* parent)
    : QScrollArea(parent), row_(new QWidget), layout_(new QHBoxLayout(row_)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    layout_->setContentsMargins(0, 1, 0, 1);
    layout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(row_);
    setWidgetResizable(false);
    // The scroll area fills what it is given with the window colour: the island shows through instead.
    row_->setAutoFillBackground(false);
    if (environment.excludeFromPaging) exclusion_ = environment.excludeFromPaging(*this, std::move(id));
}

void ShelfStripView::setCards(const std::vector<QWidget*>& cards, double spacing) {
    for (QWidget* old : this->cards()) {
        layout_->removeWidget(old);
        if (std::find(cards.begin(), cards.end(), old) != cards.end()) continue;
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
    return {std::max(layout_->sizeHint().width(), 1), layout_->sizeHint().height()};
}

QSize ShelfStripView::minimumSizeHint() const {
    return {1, layout_->sizeHint().height()};
}

void ShelfStripView::wheelEvent(QWheelEvent* event) {
    // Both axes scroll the strip sideways.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const int step = !pixels.isNull() ? (pixels.x() != 0 ? pixels.x() : pixels.y())
                                      : (angle.x() != 0 ? angle.x() : angle.y()) / 4;
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before - step);
    event->setAccepted(bar->value() != before);
}

void ShelfStripView::publishContentWidth() {
    if (exclusion_) exclusion_(contentWidth());
}

}  // namespace nimbrel
