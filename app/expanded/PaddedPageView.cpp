/*
 * Holds one content widget in a layout whose margins are the page's padding, so either can be
 * replaced without touching the other.
 */
#include "app/expanded/PaddedPageView.h"

#include <cmath>

#include <QVBoxLayout>

namespace nimbrel {

PaddedPageView::PaddedPageView(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 0);
}

void PaddedPageView::setContent(QWidget* content) {
    if (content_) {
        // The old widget lives on until its deferred deletion, so it leaves the layout and is
        // hidden now, or both would share the page.
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    layout_->addWidget(content_, 0, Qt::AlignTop);
    content_->show();
}

void PaddedPageView::setPadding(const PagePadding& padding) {
    padding_ = padding;
    const auto round = [](double length) { return static_cast<int>(std::lround(length)); };
    layout_->setContentsMargins(round(padding.horizontal), round(padding.top), round(padding.horizontal),
                                round(padding.bottom));
}

}  // namespace nimbrel
