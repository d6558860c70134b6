#pragma once

namespace nimbrel {

// The measurements of the island's outline for one rectangle (x to the right, y downwards, so `y` is
// the top edge). Every wanted radius that is negative or not a number counts as 0 before any other
// limit applies.
struct IslandOutline {
    enum class Form {
        // A free-standing body with rounded top corners.
        roundedTop,
        // A flat top along the display's edge, joined to the sides through two concave fillets.
        flatTop,
    };

    Form form = Form::flatTop;
    double x = 0, y = 0, width = 0, height = 0;
    double topRadius = 0;     // radius of both top corners (0 in the flat form)
    double bottomRadius = 0;  // radius of both bottom corners
    double fillet = 0;        // width and depth of each concave fillet (0 in the rounded form)
    double bodyX = 0;         // the body: the rectangle narrowed by the fillet on each side
    double bodyWidth = 0;

    // The top radius selects the form: above 0.5 points (after limiting to half the shorter side) the
    // top is rounded; otherwise it is flat with fillets of at most a quarter of the width and half the
    // height.
    static IslandOutline resolve(double x, double y, double width, double height, double bottomRadius, double topFillet,
                                 double topRadius);
};

}  // namespace nimbrel
