/*
 * Lays out two child widgets by hand, without a QLayout. One test on the children's size hints
 * decides between the one-line and the stacked arrangement, and measuring and placing both go
 * through it. The outer layout asks for a height at a width, the resize that follows places the
 * children, and a child's layout request runs the same cycle again. The heights measured and the
 * heights placed must be changed together, or the children no longer fill the height asked for.
 */
#include "app/today/FittingPairView.h"

#include <algorithm>
#include <cmath>

#include <QEvent>

namespace nimbrel {

namespace {

int ceilOf(double value) {
    return static_cast<int>(std::ceil(value));
}

// An absent view counts as 0 high; a wrapping view is asked for its height at the width it will
// get, since its size hint may assume another width.
int idealHeight(const QWidget* view, int width) {
    if (view == nullptr) return 0;
    return view->hasHeightForWidth() ? view->heightForWidth(width) : view->sizeHint().height();
}

}  // namespace

FittingPairView::FittingPairView(QWidget* first, QWidget* second, double gap, double spacing,
                                 Qt::Alignment stackedAlignment, QWidget* parent)
    : QWidget(parent),
      first_(first),
      second_(second),
      gap_(gap),
      spacing_(spacing),
      stackedAlignment_(stackedAlignment) {
    // Reparenting hands ownership to the pair and makes the children's layout requests arrive in
    // its event().
    for (QWidget* view : {first_, second_}) {
        if (view != nullptr) view->setParent(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool FittingPairView::fitsOneLine(int width) const {
    if (first_ == nullptr || second_ == nullptr) return true;
    // The gap is rounded up here as it is in place(), so the test matches the pixels used: hints
    // of 120 and 60 with a gap of 7.5 need 188, and at 187 the pair stacks.
    return first_->sizeHint().width() + ceilOf(gap_) + second_->sizeHint().width() <= width;
}

bool FittingPairView::isOneLine() const {
    return fitsOneLine(width());
}

int FittingPairView::heightForWidth(int width) const {
    if (fitsOneLine(width)) {
        const int firstWidth = second_ == nullptr ? width : std::min(width, first_ ? first_->sizeHint().width() : 0);
        return std::max(idealHeight(first_, firstWidth), second_ ? second_->sizeHint().height() : 0);
    }
    return idealHeight(first_, width) + ceilOf(spacing_) + idealHeight(second_, width);
}

QSize FittingPairView::sizeHint() const {
    const int firstWidth = first_ ? first_->sizeHint().width() : 0;
    const int secondWidth = second_ ? second_->sizeHint().width() : 0;
    // This is exactly the least width that passes the one-line test, so the height below is that
    // of one line.
    const int width = firstWidth + (first_ && second_ ? ceilOf(gap_) : 0) + secondWidth;
    return {width, heightForWidth(width)};
}

QSize FittingPairView::minimumSizeHint() const {
    const int width =
        std::max(first_ ? first_->minimumSizeHint().width() : 0, second_ ? second_->minimumSizeHint().width() : 0);
    return {width, heightForWidth(width)};
}

void FittingPairView::resizeEvent(QResizeEvent*) {
    place();
}

bool FittingPairView::event(QEvent* event) {
    // A child that changes its size asks the pair to place both again.
    if (event->type() == QEvent::LayoutRequest) {
        // The pair's height may have changed, so the outer layout is told. Placing at once is
        // needed too, because no resize event comes when the pair's own size stays the same.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void FittingPairView::place() {
    const int width = this->width();
    if (fitsOneLine(width)) {
        const int height = this->height();
        int firstWidth = width;
        if (second_ != nullptr) {
            const QSize hint = second_->sizeHint();
            const int secondWidth = std::min(width, hint.width());
            firstWidth = std::min(width, first_ ? first_->sizeHint().width() : 0);
            const int x = stackedAlignment_.testFlag(Qt::AlignRight) ? width - secondWidth : firstWidth + ceilOf(gap_);
            // Each view is centred in the height on its own: a hint of 16 in a height of 24 starts
            // at 4.
            second_->setGeometry(x, (height - hint.height()) / 2, secondWidth, hint.height());
        }
        if (first_ != nullptr) {
            const int firstHeight = idealHeight(first_, firstWidth);
            first_->setGeometry(0, (height - firstHeight) / 2, firstWidth, firstHeight);
        }
        return;
    }
    // Both views exist from here on, since the one-line test passes whenever either is absent; the
    // pointers need no check.
    const int firstHeight = idealHeight(first_, width);
    first_->setGeometry(0, 0, std::min(width, first_->sizeHint().width()), firstHeight);
    const int secondWidth = std::min(width, second_->sizeHint().width());
    const int secondHeight = idealHeight(second_, width);
    const int x = stackedAlignment_.testFlag(Qt::AlignRight) ? width - secondWidth : 0;
    second_->setGeometry(x, firstHeight + ceilOf(spacing_), secondWidth, secondHeight);
}

}  // namespace nimbrel
