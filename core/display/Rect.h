#pragma once

namespace nimbrel {

// A location in global screen coordinates, in points, y axis up.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle in global screen coordinates, in points, y axis up: the origin is the
// bottom-left corner. Width and height are never negative in the rectangles this code builds.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // The rectangle with the given edges.
    static Rect fromEdges(double minX, double minY, double maxX, double maxY) {
        return {minX, minY, maxX - minX, maxY - minY};
    }

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }

    // Zero width or zero height (or less).
    bool isEmpty() const { return !(width > 0 && height > 0); }
    // Minimum edges belong to the rectangle, maximum edges do not.
    bool contains(Point point) const {
        return minX() <= point.x && point.x < maxX() && minY() <= point.y && point.y < maxY();
    }
    // The smallest rectangle that holds both.
    Rect unionWith(const Rect& other) const;
    // Moves each vertical edge inward by dx and each horizontal edge by dy (negative values grow the
    // rectangle). A rectangle inset past its own size shrinks to zero width or height at its centre.
    Rect insetBy(double dx, double dy) const;
    // The smallest rectangle with whole-point edges that holds this one.
    Rect integral() const;

    bool operator==(const Rect&) const = default;
};

}  // namespace nimbrel
