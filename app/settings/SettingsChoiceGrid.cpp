/*
 * Adapts the tile geometry to Qt's layout protocol: it measures the items, hands their heights to
 * the geometry and applies the frames that come back. Height queries and the actual placement both
 * measure at the column width the geometry gives, so the height reported for a width rests on the
 * same rows that are laid out in it. The layout owns its items until takeAt hands them out.
 */
#include "app/settings/SettingsChoiceGrid.h"

#include <QWidget>
#include <cmath>

namespace nimbrel {

SettingsChoiceGrid::SettingsChoiceGrid(SettingsChoiceGridGeometry geometry, QWidget* parent)
    : QLayout(parent), geometry_(geometry) {
    setContentsMargins(0, 0, 0, 0);
}

SettingsChoiceGrid::~SettingsChoiceGrid() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SettingsChoiceGrid::addItem(QLayoutItem* item) {
    // A tile shorter than its row stands at the row's top.
    item->setAlignment(Qt::AlignTop);
    items_.append(item);
}

int SettingsChoiceGrid::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* SettingsChoiceGrid::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* SettingsChoiceGrid::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

std::vector<double> SettingsChoiceGrid::tileHeights(double tileWidth) const {
    std::vector<double> heights;
    // Rounded down like the tile width in setGeometry, so a wrapping tile is measured at the width
    // it really gets: 133.33 becomes 133.
    const int width = static_cast<int>(std::floor(tileWidth));
    for (const QLayoutItem* item : items_) {
        heights.push_back(item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height());
    }
    return heights;
}

int SettingsChoiceGrid::innerWidth(int width) const {
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right();
}

int SettingsChoiceGrid::heightForWidth(int width) const {
    if (items_.isEmpty()) return 0;
    const auto columns = geometry_.columns(innerWidth(width), static_cast<std::size_t>(items_.size()));
    const QMargins margins = contentsMargins();
    return static_cast<int>(std::ceil(geometry_.height(tileHeights(columns.tileWidth), columns))) + margins.top() +
           margins.bottom();
}

QSize SettingsChoiceGrid::sizeHint() const {
    if (items_.isEmpty()) return {0, 0};
    // With no offered width the geometry answers with its ideal one: four tiles at the default 120
    // and 12 give 3 * 120 + 2 * 12 = 384.
    const auto columns = geometry_.columns(std::nullopt, static_cast<std::size_t>(items_.size()));
    const QMargins margins = contentsMargins();
    const int width = static_cast<int>(std::ceil(columns.width)) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

// Asks for the margins only, so the layout can be squeezed below one tile's minimum width; the
// geometry then keeps a single, narrower column.
QSize SettingsChoiceGrid::minimumSize() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

void SettingsChoiceGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items_.isEmpty()) return;
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const double width = inner.width();
    const auto columns = geometry_.columns(width, static_cast<std::size_t>(items_.size()));
    // place derives the same columns again from this width and count, so the heights measured here
    // fit its rows.
    const auto placements = geometry_.place(width, tileHeights(columns.tileWidth));
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const auto& frame = placements[static_cast<std::size_t>(i)];
        items_[i]->setGeometry(QRect(
            inner.x() + static_cast<int>(std::lround(frame.x)), inner.y() + static_cast<int>(std::lround(frame.y)),
            static_cast<int>(std::floor(frame.width)), static_cast<int>(std::lround(frame.height))));
    }
}

}  // namespace nimbrel
