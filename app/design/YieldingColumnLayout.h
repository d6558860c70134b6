#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QLayout>

#include "app/design/YieldingColumnPolicy.h"

namespace nimbrel {

// A column of items across its width, top to bottom, each as tall as it asks to be at that width, with a
// gap between each two shown items (the column's, or one of the item's own above it). Where the column
// would be taller than the room it is given, it yields as YieldingColumnPolicy says: its gaps alike, down
// to their least, then the widgets that can stand shorter (YieldingHeight), so that it fits if it can;
// no other item shrinks. Height it is given beyond its own stays free below its last item. Its items are
// asked their heights once per width until the layout is invalidated (as a layout pass begins, or an item
// asks for it).
class YieldingColumnLayout final : public QLayout {
public:
    explicit YieldingColumnLayout(QWidget* parent = nullptr);
    ~YieldingColumnLayout() override;

    // The gap between two shown items, and the least it yields to.
    void setGaps(int gap, int leastGap);
    // Adds `widget` as the next item, with its own gap above it and the least that gap yields to.
    using QLayout::addWidget;
    void addWidget(QWidget* widget, int gapAbove, int leastGapAbove);
    // The height the column keeps within where it can; none: its gaps never yield.
    void setRoom(std::optional<int> room);
    // Adds `layout`, taken over, as the next item.
    void addLayout(QLayout* layout);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    struct Entry {
        QLayoutItem* item;
        // The item's own gap above it and its least, else the column's.
        std::optional<std::pair<int, int>> gapAbove;
    };

    // How the shown items stand at the column's `width`, in order.
    const YieldingColumnArrangement& arrangement(int width) const;

    std::vector<Entry> entries_;
    int gap_ = 0;
    int leastGap_ = 0;
    std::optional<int> room_;
    // The width the column was last arranged at, and that arrangement.
    mutable std::optional<int> arrangedWidth_;
    mutable YieldingColumnArrangement arranged_;
};

}  // namespace nimbrel
