#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace nimbrel {

// Where a grid of equally wide tiles puts its columns and rows, decided apart from the widgets it lays
// out. A grid takes the whole width it is offered, uses as many columns of at least the minimum tile
// width as fit (never more than the maximum, never more than there are tiles, never fewer than one),
// gives every column the same width, and centres a last row that holds fewer tiles.
struct SettingsChoiceGridGeometry {
    double minimumTileWidth = 120;
    double spacing = 12;
    int maximumColumns = 3;

    struct Columns {
        int count = 1;
        double width = 0;      // the width the grid uses
        double tileWidth = 0;  // the width of one column
    };
    struct Placement {
        double x = 0;  // from the grid's left edge
        double y = 0;  // from the grid's top edge
        double width = 0;
        double height = 0;  // the height of the tile's row
    };

    // For `count` tiles (at least one) and the offered width; no width, or an infinite one, gives the
    // width of min(count, maximumColumns) columns of the minimum width.
    Columns columns(std::optional<double> offeredWidth, std::size_t count) const;
    // The height of each row: the tallest of its tiles' heights (given in tile order at the tile width).
    std::vector<double> rowHeights(const std::vector<double>& tileHeights, const Columns& columns) const;
    // The grid's height: the rows and the spacing between them; 0 without tiles.
    double height(const std::vector<double>& tileHeights, const Columns& columns) const;
    // Each tile's frame in tile order, for a grid of the given width.
    std::vector<Placement> place(double width, const std::vector<double>& tileHeights) const;
};

}  // namespace nimbrel
