/*
 * Turns the shown items into plain numbers, lets YieldingColumnPolicy decide their heights and
 * gaps, and places them by its answer. heightForWidth(), sizeHint() and setGeometry() all go
 * through arrangement(), which keeps its result for one width, so the height asked for and the
 * placing agree. A change of items, gaps or room has to reach invalidate(), which drops that
 * result. Measuring and placing both skip empty items, which keeps the arrangement's indices in
 * step with the shown entries.
 */
#include "app/design/YieldingColumnLayout.h"

#include <algorithm>

#include <QWidget>

#include "app/design/YieldingHeight.h"

namespace nimbrel {

namespace {

int itemHeight(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// The item's widget where it can stand shorter.
YieldingHeight* yieldingWidget(const QLayoutItem& item) {
    // A nested layout or a spacer has no widget, and the cast of a null pointer is null, so such
    // items count as unyielding.
    return dynamic_cast<YieldingHeight*>(item.widget());
}

}  // namespace

YieldingColumnLayout::YieldingColumnLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

YieldingColumnLayout::~YieldingColumnLayout() {
    // The layout owns its items, so it deletes them; takeAt() returns null once none is left. The
    // widgets themselves belong to their parent and stay.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void YieldingColumnLayout::setGaps(int gap, int leastGap) {
    gap_ = std::max(gap, 0);
    // Clamped against the gap set just above, so the order matters: gaps of 4 and 10 are stored as
    // 4 and 4.
    leastGap_ = std::clamp(leastGap, 0, gap_);
    invalidate();
}

void YieldingColumnLayout::addWidget(QWidget* widget, int gapAbove, int leastGapAbove) {
    // The base call ends in addItem(), which appends the entry, so the last entry below is this
    // widget's.
    QLayout::addWidget(widget);
    const int gap = std::max(gapAbove, 0);
    entries_.back().gapAbove = std::pair(gap, std::clamp(leastGapAbove, 0, gap));
}

void YieldingColumnLayout::setRoom(std::optional<int> room) {
    // An unchanged room keeps the arrangement and asks for no new layout pass.
    if (room == room_) return;
    room_ = room;
    invalidate();
}

void YieldingColumnLayout::addLayout(QLayout* layout) {
    // Gives the nested layout this one as its parent, so that its widgets join the column's parent
    // widget.
    addChildLayout(layout);
    addItem(layout);
}

void YieldingColumnLayout::addItem(QLayoutItem* item) {
    entries_.push_back({item, std::nullopt});
    invalidate();
}

int YieldingColumnLayout::count() const {
    return static_cast<int>(entries_.size());
}

QLayoutItem* YieldingColumnLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item : nullptr;
}

QLayoutItem* YieldingColumnLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* const item = entries_[static_cast<std::size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations YieldingColumnLayout::expandingDirections() const {
    return Qt::Horizontal;
}

bool YieldingColumnLayout::hasHeightForWidth() const {
    return true;
}

const YieldingColumnArrangement& YieldingColumnLayout::arrangement(int width) const {
    // After an invalidation no width is kept, which equals no number, so the items are measured
    // again.
    if (arrangedWidth_ == width) return arranged_;
    const QMargins margins = contentsMargins();
    // Items are measured at the width they will get: 200 with side margins of 10 each leaves 180.
    const int inner = std::max(0, width - margins.left() - margins.right());
    std::vector<YieldingColumnItem> shown;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        const auto [gap, leastGap] = entry.gapAbove.value_or(std::pair(gap_, leastGap_));
        const YieldingHeight* const yielding = yieldingWidget(*entry.item);
        shown.push_back({.height = std::max(0, itemHeight(*entry.item, inner)),
                         .yieldedHeight = yielding != nullptr ? std::optional(yielding->yieldedHeightForWidth(inner))
                                                              : std::nullopt,
                         .gapAbove = gap,
                         .leastGapAbove = leastGap});
    }
    arranged_ = YieldingColumnPolicy::arrange(shown, room_, margins.top() + margins.bottom());
    arrangedWidth_ = width;
    return arranged_;
}

int YieldingColumnLayout::heightForWidth(int width) const {
    return arrangement(width).height;
}

QSize YieldingColumnLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    for (const Entry& entry : entries_) {
        if (!entry.item->isEmpty()) width = std::max(width, entry.item->sizeHint().width());
    }
    width += margins.left() + margins.right();
    // The height is taken at the width just found, margins included, so that the two belong
    // together.
    return {width, heightForWidth(width)};
}

QSize YieldingColumnLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        width = std::max(width, entry.item->minimumSize().width());
        height += entry.item->minimumSize().height();
        // The first shown item has no gap above it: three items of least height 20 with least gaps
        // of 4 make 68.
        if (shown++ > 0) height += entry.gapAbove ? entry.gapAbove->second : leastGap_;
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void YieldingColumnLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // A copy: placing an item may invalidate the layout.
    const YieldingColumnArrangement column = arrangement(rect.width());
    int y = inner.top();
    std::size_t shown = 0;
    for (const Entry& entry : entries_) {
        // An item that turned from empty to shown during the placing has no place in the copied
        // arrangement; the size check keeps the indices from running past its end.
        if (entry.item->isEmpty() || shown == column.heights.size()) continue;
        y += column.gapsAbove[shown];
        // Told before the geometry is set, so the widget knows which of its two forms to lay out
        // when its new size arrives.
        if (YieldingHeight* const yielding = yieldingWidget(*entry.item)) yielding->setYielded(column.yielded[shown]);
        entry.item->setGeometry(QRect(inner.left(), y, inner.width(), column.heights[shown]));
        y += column.heights[shown];
        ++shown;
    }
}

void YieldingColumnLayout::invalidate() {
    // Qt calls this too when a child's size hint changes, so heights measured earlier are not
    // reused.
    arrangedWidth_.reset();
    QLayout::invalidate();
}

}  // namespace nimbrel
