/*
 * An empty widget whose only content is its size hint: a changed height invalidates the hint so
 * layouts ask again.
 */
#include "app/expanded/PlainPageView.h"

namespace nimbrel {

PlainPageView::PlainPageView(HUDPage page, int naturalHeight, QWidget* parent)
    : QWidget(parent), naturalHeight_(naturalHeight) {
    setAccessibleName(accessibilityLabel(page));
}

void PlainPageView::setNaturalHeight(int height) {
    if (height == naturalHeight_) return;
    naturalHeight_ = height;
    updateGeometry();
}

}  // namespace nimbrel
