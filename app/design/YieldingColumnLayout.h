#pragma once

#include <optional>
#include <vector>

#include <QLayout>

namespace nimbrel {

// A column of items across its width, top to bottom, each as tall as it asks to be at that width, with a
// gap between each two shown items. Where the column would be taller than the room it is given, its gaps
// yield alike, down to the least gap, so that it fits if it can; its items never shrink. Height it is
// given beyond its own stays free below its last item.
class YieldingColumnLayout final : public QLayout {
public:
    explicit YieldingColumnLayout(QWidget* parent = nullptr);
    ~YieldingColumnLayout() override;

    // The gap between two shown items, and the least it yields to.
    void setGaps(int gap, int leastGap);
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

private:
    // The heights of the shown items at the column's `width`, in order.
    std::vector<int> shownHeights(int width) const;
    // The column's height at `width` with `gap` between its shown items.
    int heightAt(int width, int gap) const;
    // The gap the column keeps at `width`.
    int gapAt(int width) const;

    std::vector<QLayoutItem*> items_;
    int gap_ = 0;
    int leastGap_ = 0;
    std::optional<int> room_;
};

}  // namespace nimbrel
