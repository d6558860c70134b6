/*
 * Gives its whole area to one of two child forms, picked by comparing the horizontal form's ideal
 * width with the width on offer. Height queries and resizing use the same test, so the height
 * reported for a width belongs to the form shown at it. With an ideal width of 300, a width of 300
 * still gives the horizontal form and 299 the vertical one.
 */
#include "app/now/HorizontalFirstChoiceView.h"

#include <QResizeEvent>

namespace nimbrel {
namespace {

// A form without height for width is taken at its ideal height, whatever the width.
int formHeight(const QWidget* form, int width) {
    return form->hasHeightForWidth() ? form->heightForWidth(width) : form->sizeHint().height();
}

}  // namespace

HorizontalFirstChoiceView::HorizontalFirstChoiceView(QWidget* horizontal, QWidget* vertical, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), vertical_(vertical) {
    horizontal_->setParent(this);
    vertical_->setParent(this);
    vertical_->hide();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool HorizontalFirstChoiceView::fitsHorizontally(int width) const {
    return horizontal_->sizeHint().width() <= width;
}

int HorizontalFirstChoiceView::heightForWidth(int width) const {
    return formHeight(fitsHorizontally(width) ? horizontal_ : vertical_, width);
}

QSize HorizontalFirstChoiceView::sizeHint() const {
    return {horizontal_->sizeHint().width(), formHeight(horizontal_, horizontal_->sizeHint().width())};
}

// Taken from the vertical form: the horizontal form's width as a minimum would keep a layout from
// ever making the view narrow enough to switch.
QSize HorizontalFirstChoiceView::minimumSizeHint() const {
    return vertical_->minimumSizeHint();
}

void HorizontalFirstChoiceView::resizeEvent(QResizeEvent* event) {
    const bool horizontal = fitsHorizontally(event->size().width());
    QWidget* shown = horizontal ? horizontal_ : vertical_;
    QWidget* hidden = horizontal ? vertical_ : horizontal_;
    hidden->hide();
    shown->setGeometry(rect());
    shown->show();
    QWidget::resizeEvent(event);
}

}  // namespace nimbrel
