/*
 * Checks the arithmetic that arranges tiles in rows, and the Qt layout built on it. The geometry
 * first chooses a column count and tile width for an offered width, then places tiles and sums row
 * heights from that choice. The first two tests call it with plain numbers; the last puts labels
 * of the same heights into the layout and expects the same positions, shifted by the layout's
 * origin.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>
#include <limits>

#include "app/settings/SettingsChoiceGrid.h"
#include "app/settings/SettingsChoiceGridGeometry.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Tiles of at least 120 when there is room, gaps of 12, and at most 3 columns. The ideal width for
// three tiles is 3 * 120 + 2 * 12 = 384.
constexpr SettingsChoiceGridGeometry pickerGrid{120, 12, 3};

TEST(SettingsChoiceGridGeometryTest, ColumnsFollowTheOfferedWidth) {
    struct Case {
        const char* name;
        SettingsChoiceGridGeometry grid;
        std::optional<double> offered;
        std::size_t tiles;
        int columns;
        double width;
        double tileWidth;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // At 600, four tiles would fit (4 * 120 + 3 * 12 = 516), but the maximum keeps three, each
    // (600 - 24) / 3 = 192 wide. At 300, three need 384, so two share (300 - 12) / 2 = 144 each.
    // The count never exceeds the number of tiles or falls below one.
    const Case cases[] = {
        {"wide enough for four keeps three", pickerGrid, 600, 3, 3, 600, 192},
        {"two fit", pickerGrid, 300, 3, 2, 300, 144},
        {"none fit gives one", pickerGrid, 100, 3, 1, 100, 100},
        {"no width gives the ideal", pickerGrid, std::nullopt, 3, 3, 384, 120},
        {"infinite width gives the ideal", pickerGrid, infinity, 2, 2, 252, 120},
        {"one tile never gets more columns", pickerGrid, 600, 1, 1, 600, 600},
        {"zero width", pickerGrid, 0, 3, 1, 0, 0},
        {"negative width is zero", pickerGrid, -40, 3, 1, 0, 0},
        {"no maximum behaves as one", {120, 12, 0}, 600, 3, 1, 600, 600},
        {"negative maximum behaves as one", {120, 12, -2}, 600, 3, 1, 600, 600},
        {"tiny tiles divide by one", {0.2, 0.3, 5}, 10, 3, 3, 10, 10.0 / 3 - 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto columns = c.grid.columns(c.offered, c.tiles);
        EXPECT_EQ(columns.count, c.columns);
        EXPECT_DOUBLE_EQ(columns.width, c.width);
        EXPECT_NEAR(columns.tileWidth, c.tileWidth, 1e-9);
    }
}

TEST(SettingsChoiceGridGeometryTest, RowsTakeTheirTallestTileAndALastShortRowIsCentred) {
    const std::vector<double> heights{40, 60, 50};
    // Two columns of 144 put the second tile at 144 + 12 = 156. The second row starts at 60 + 12 =
    // 72, its single tile is centred at (300 - 144) / 2 = 78, and the total height is 60 + 12 + 50
    // = 122.
    const auto placements = pickerGrid.place(300, heights);
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_DOUBLE_EQ(placements[0].x, 0);
    EXPECT_DOUBLE_EQ(placements[1].x, 156);
    EXPECT_DOUBLE_EQ(placements[0].height, 60);  // every tile of a row gets the row's height
    EXPECT_DOUBLE_EQ(placements[1].height, 60);
    EXPECT_DOUBLE_EQ(placements[2].x, 78);
    EXPECT_DOUBLE_EQ(placements[2].y, 72);
    EXPECT_DOUBLE_EQ(placements[2].height, 50);
    EXPECT_DOUBLE_EQ(pickerGrid.height(heights, pickerGrid.columns(300, 3)), 122);
    EXPECT_TRUE(pickerGrid.place(300, {}).empty());
    EXPECT_DOUBLE_EQ(pickerGrid.height({}, pickerGrid.columns(300, 1)), 0);
}

TEST(SettingsChoiceGridTest, LaysWidgetsOutByTheGeometry) {
    testing_support::qtApplication();
    QWidget host;
    auto* grid = new SettingsChoiceGrid(pickerGrid, &host);
    EXPECT_EQ(grid->sizeHint(), QSize(0, 0));
    EXPECT_EQ(grid->heightForWidth(300), 0);
    std::vector<QLabel*> tiles;
    for (int height : {40, 60, 50}) {
        // The host is the parent and deletes the labels when it goes out of scope.
        auto* tile = new QLabel(&host);
        tile->setFixedHeight(height);
        grid->addWidget(tile);
        tiles.push_back(tile);
    }
    // The hint assumes the ideal width, where all three tiles share one row as tall as the
    // tallest; at 300 they wrap into two.
    EXPECT_EQ(grid->sizeHint(), QSize(384, 60));
    EXPECT_EQ(grid->heightForWidth(300), 122);
    grid->setGeometry(QRect(10, 20, 300, 122));
    // The row is 60 high, but the label's fixed height holds it at 40, aligned to the top of the
    // row.
    EXPECT_EQ(tiles[0]->geometry(), QRect(10, 20, 144, 40));
    EXPECT_EQ(tiles[1]->geometry(), QRect(166, 20, 144, 60));
    // The origin is added to the placement: 10 + 78 = 88 and 20 + 72 = 92.
    EXPECT_EQ(tiles[2]->geometry(), QRect(88, 92, 144, 50));
}

}  // namespace
}  // namespace nimbrel
