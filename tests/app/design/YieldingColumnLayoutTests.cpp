#include "app/design/YieldingColumnLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <QWidget>

#include "tests/support/CaseName.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct RoomCase {
    const char* name;
    std::optional<int> room;
    int gap;
};

class YieldingColumnLayoutTest : public ::testing::TestWithParam<RoomCase> {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

// Three shown items 40 tall and a hidden one, 12 apart where the room allows, never less than 6: the
// gaps yield alike (rounded up) just enough to come within the room, and the items keep their height.
TEST_P(YieldingColumnLayoutTest, GapsYieldAlikeToTheRoomAndItemsKeepTheirHeight) {
    QWidget column;
    auto* const layout = new YieldingColumnLayout(&column);
    layout->setGaps(12, 6);
    std::array<QWidget*, 4> items{};
    for (QWidget*& item : items) {
        item = new QWidget(&column);
        item->setFixedHeight(40);
        layout->addWidget(item);
    }
    items[2]->hide();
    layout->setRoom(GetParam().room);
    const int height = column.heightForWidth(200);
    column.resize(200, height);
    column.show();
    layout->activate();

    const int gap = GetParam().gap;
    EXPECT_EQ(height, 3 * 40 + 2 * gap);
    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(items[1]->geometry(), QRect(0, 40 + gap, 200, 40));
    EXPECT_EQ(items[3]->geometry(), QRect(0, 80 + 2 * gap, 200, 40)) << "a hidden item takes no gap";
}

INSTANTIATE_TEST_SUITE_P(Rooms, YieldingColumnLayoutTest,
                         ::testing::Values(RoomCase{"NoRoom", std::nullopt, 12}, RoomCase{"Ample", 200, 12},
                                           RoomCase{"Exact", 144, 12}, RoomCase{"FiveShort", 139, 9},
                                           RoomCase{"TooSmall", 100, 6}),
                         testing_support::CaseName());

// An item as tall as 4000 points divided by its width, counting how often it is asked.
class CountingItem final : public QLayoutItem {
public:
    QSize sizeHint() const override { return {100, 40}; }
    QSize minimumSize() const override { return {100, 10}; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override { geometry_ = rect; }
    QRect geometry() const override { return geometry_; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        ++asked;
        return 4000 / width;
    }

    mutable int asked = 0;

private:
    QRect geometry_;
};

// A layout pass asks each item its height once per width, also where the gaps yield; an invalidation
// (an item's change) asks again.
TEST(YieldingColumnLayoutPassTest, AsksEachItemItsHeightOncePerWidthUntilInvalidated) {
    testing_support::qtApplication();
    QWidget column;
    auto* const layout = new YieldingColumnLayout(&column);
    layout->setGaps(12, 6);
    layout->setRoom(50);
    std::array<CountingItem*, 3> items{};
    for (CountingItem*& item : items) {
        item = new CountingItem;
        layout->addItem(item);
    }
    const auto asked = [&] {
        std::array<int, 3> counts{};
        for (std::size_t index = 0; index < items.size(); ++index)
            counts[index] = items[index]->asked;
        return counts;
    };

    EXPECT_EQ(layout->heightForWidth(200), 3 * 20 + 2 * 6);
    EXPECT_EQ(layout->heightForWidth(200), 3 * 20 + 2 * 6);
    layout->setGeometry(QRect(0, 0, 200, 72));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 52, 200, 20));
    EXPECT_EQ(asked(), (std::array{1, 1, 1}));
    layout->heightForWidth(100);
    EXPECT_EQ(asked(), (std::array{2, 2, 2}));
    layout->invalidate();
    layout->heightForWidth(100);
    EXPECT_EQ(asked(), (std::array{3, 3, 3}));
}

}  // namespace
}  // namespace nimbrel
