/*
 * Computes the grid as plain arithmetic on widths and heights. columns turns a width and a tile
 * count into a column count and a tile width, rowHeights folds the tile heights into rows, and
 * place uses both to give the frames. Tiles fill the rows in order, so tile i stands in row i /
 * count.
 */
#include "app/settings/SettingsChoiceGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

SettingsChoiceGridGeometry::Columns SettingsChoiceGridGeometry::columns(std::optional<double> offeredWidth,
                                                                        std::size_t count) const {
    const double m = minimumTileWidth;
    const double s = spacing;
    const auto n = static_cast<long long>(std::max<std::size_t>(count, 1));
    const long long mostColumns = std::max(maximumColumns, 1);
    const long long idealColumns = std::max(1LL, std::min(n, static_cast<long long>(maximumColumns)));
    const double ideal = static_cast<double>(idealColumns) * m + static_cast<double>(idealColumns - 1) * s;

    double width = ideal;
    if (offeredWidth && std::isfinite(*offeredWidth)) width = std::max(*offeredWidth, 0.0);

    // n columns need n * m + (n - 1) * s, so one more spacing makes the division exact: with 120
    // and 12, a width of 384 gives 396 / 132 = 3, while 383 gives 2. The lower bound of 1 keeps
    // zero sizes from dividing by zero.
    const double fit = std::floor((width + s) / std::max(m + s, 1.0));
    long long columnCount = 1;
    // Compared as doubles first, so a huge quotient is never cast to an integer that cannot hold
    // it.
    if (static_cast<double>(mostColumns) <= fit) {
        columnCount = std::min(mostColumns, n);
    } else if (fit > 0) {
        columnCount = std::min(n, static_cast<long long>(fit));
    }
    // The columns share the leftover width: 300 holds two columns of (300 - 12) / 2 = 144.
    const double tileWidth =
        std::max(0.0, (width - s * static_cast<double>(columnCount - 1)) / static_cast<double>(columnCount));
    return {static_cast<int>(columnCount), width, tileWidth};
}

std::vector<double> SettingsChoiceGridGeometry::rowHeights(const std::vector<double>& tileHeights,
                                                           const Columns& columns) const {
    const std::size_t perRow = static_cast<std::size_t>(columns.count);
    // Rounded up, so five tiles at three a row make (5 + 2) / 3 = 2 rows, and no tiles make none.
    std::vector<double> heights((tileHeights.size() + perRow - 1) / perRow, 0.0);
    for (std::size_t i = 0; i < tileHeights.size(); ++i) {
        heights[i / perRow] = std::max(heights[i / perRow], tileHeights[i]);
    }
    return heights;
}

double SettingsChoiceGridGeometry::height(const std::vector<double>& tileHeights, const Columns& columns) const {
    const auto rows = rowHeights(tileHeights, columns);
    if (rows.empty()) return 0;
    double total = spacing * static_cast<double>(rows.size() - 1);
    for (const double row : rows)
        total += row;
    return total;
}

std::vector<SettingsChoiceGridGeometry::Placement> SettingsChoiceGridGeometry::place(
    double width, const std::vector<double>& tileHeights) const {
    std::vector<Placement> placements;
    if (tileHeights.empty()) return placements;
    const Columns grid = columns(width, tileHeights.size());
    const auto rows = rowHeights(tileHeights, grid);
    const std::size_t perRow = static_cast<std::size_t>(grid.count);
    double top = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::size_t first = row * perRow;
        const std::size_t inRow = std::min(perRow, tileHeights.size() - first);
        const double rowWidth = static_cast<double>(inRow) * grid.tileWidth + static_cast<double>(inRow - 1) * spacing;
        // Centres a short row: two tiles of 120 in a width of 384 start at (384 - 252) / 2 = 66.
        const double start = (width - rowWidth) / 2;
        for (std::size_t j = 0; j < inRow; ++j) {
            placements.push_back(
                {start + static_cast<double>(j) * (grid.tileWidth + spacing), top, grid.tileWidth, rows[row]});
        }
        top += rows[row] + spacing;
    }
    return placements;
}

}  // namespace nimbrel
