#include "app/design/YieldingColumnLayout.h"

#include <algorithm>
#include <numeric>

#include <QWidget>

namespace nimbrel {

namespace {

int itemHeight(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

}  // namespace

YieldingColumnLayout::YieldingColumnLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

YieldingColumnLayout::~YieldingColumnLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void YieldingColumnLayout::setGaps(int gap, int leastGap) {
    gap_ = std::max(gap, 0);
    leastGap_ = std::clamp(leastGap, 0, gap_);
    invalidate();
}

void YieldingColumnLayout::setRoom(std::optional<int> room) {
    if (room == room_) return;
    room_ = room;
    invalidate();
}

void YieldingColumnLayout::addLayout(QLayout* layout) {
    addChildLayout(layout);
    addItem(layout);
}

void YieldingColumnLayout::addItem(QLayoutItem* item) {
    items_.push_back(item);
    invalidate();
}

int YieldingColumnLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* YieldingColumnLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* YieldingColumnLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* const item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations YieldingColumnLayout::expandingDirections() const {
    return Qt::Horizontal;
}

bool YieldingColumnLayout::hasHeightForWidth() const {
    return true;
}

std::vector<int> YieldingColumnLayout::shownHeights(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = std::max(0, width - margins.left() - margins.right());
    std::vector<int> heights;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) heights.push_back(std::max(0, itemHeight(*item, inner)));
    }
    return heights;
}

int YieldingColumnLayout::heightAt(int width, int gap) const {
    const std::vector<int> heights = shownHeights(width);
    const int gaps = std::max(0, static_cast<int>(heights.size()) - 1);
    const QMargins margins = contentsMargins();
    return margins.top() + std::accumulate(heights.begin(), heights.end(), 0) + gap * gaps + margins.bottom();
}

int YieldingColumnLayout::gapAt(int width) const {
    const int gaps = static_cast<int>(shownHeights(width).size()) - 1;
    const int excess = room_ ? heightAt(width, gap_) - *room_ : 0;
    if (gaps < 1 || excess <= 0) return gap_;
    // Each gap gives up the same, rounded up so that the column comes within the room.
    return std::max(leastGap_, gap_ - (excess + gaps - 1) / gaps);
}

int YieldingColumnLayout::heightForWidth(int width) const {
    return heightAt(width, gapAt(width));
}

QSize YieldingColumnLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) width = std::max(width, item->sizeHint().width());
    }
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize YieldingColumnLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width = std::max(width, item->minimumSize().width());
        height += item->minimumSize().height();
        ++shown;
    }
    return {width + margins.left() + margins.right(),
            height + leastGap_ * std::max(0, shown - 1) + margins.top() + margins.bottom()};
}

void YieldingColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = gapAt(rect.width());
    int y = inner.top();
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const int height = std::max(0, itemHeight(*item, inner.width()));
        item->setGeometry(QRect(inner.left(), y, inner.width(), height));
        y += height + gap;
    }
}

}  // namespace nimbrel
