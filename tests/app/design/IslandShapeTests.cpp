/*
 * These tests pin how requested sizes and radii become a resolved outline, and how a shape then
 * turns into a painter path. The first test works on plain numbers: `resolve` picks the form and
 * limits each radius to what fits. The later ones build a path from a rectangle and probe it with
 * single points, subpath counts and bounding rectangles. Forms are told apart by the top radius,
 * which is the third number of `IslandShape` and the last argument of `resolve`.
 */
#include "app/design/IslandShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QPolygonF>

#include "app/design/IslandOutline.h"
#include "tests/support/NonFiniteValues.h"

namespace nimbrel {
namespace {

using testing_support::nan;
using Form = IslandOutline::Form;

TEST(IslandOutlineTest, ResolvesFormsAndLimits) {
    struct Case {
        std::string name;
        double width, height, bottomRadius, topFillet, topRadius;
        Form form;
        double top, bottom, fillet, bodyWidth;
    };
    // Limits follow from one another: the fillet is cut to a quarter of the width and half the
    // height, the body loses one fillet on each side, and the bottom radius is cut to half the
    // shorter side of that body. For 100 by 40 with fillet 10 the body is 80 wide, so a bottom
    // radius of 30 becomes 20. The rounded form drops the fillet, so its body keeps the full
    // width.
    const Case cases[] = {
        {"top radius 0.5 is flat", 100, 40, 8, 6, 0.5, Form::flatTop, 0, 8, 6, 88},
        {"top radius 0.51 is rounded", 100, 40, 8, 6, 0.51, Form::roundedTop, 0.51, 8, 0, 100},
        {"top radius limited to half the shorter side", 200, 20, 30, 0, 50, Form::roundedTop, 10, 10, 0, 200},
        {"fillet a quarter of the width", 30, 40, 0, 10, 0, Form::flatTop, 0, 0, 7.5, 15},
        {"fillet half the height", 100, 12, 0, 10, 0, Form::flatTop, 0, 0, 6, 88},
        {"bottom radius limited by the body", 100, 40, 30, 10, 0, Form::flatTop, 0, 20, 10, 80},
        {"zero width", 0, 40, 10, 10, 0, Form::flatTop, 0, 0, 0, 0},
        {"NaN top radius is flat, not half the side", 100, 40, 8, 6, nan, Form::flatTop, 0, 8, 6, 88},
        {"negative radii are zero", 100, 40, -5, -6, -20, Form::flatTop, 0, 0, 0, 100},
        {"NaN bottom radius and fillet are zero", 100, 40, nan, nan, 0, Form::flatTop, 0, 0, 0, 100},
        {"NaN bottom radius in the rounded form", 100, 40, nan, 0, 12, Form::roundedTop, 12, 0, 0, 100},
        {"NaN width is empty", nan, 40, 10, 10, 10, Form::flatTop, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IslandOutline outline =
            IslandOutline::resolve(5, 7, c.width, c.height, c.bottomRadius, c.topFillet, c.topRadius);
        EXPECT_EQ(outline.form, c.form);
        EXPECT_DOUBLE_EQ(outline.topRadius, c.top);
        EXPECT_DOUBLE_EQ(outline.bottomRadius, c.bottom);
        EXPECT_DOUBLE_EQ(outline.fillet, c.fillet);
        EXPECT_DOUBLE_EQ(outline.bodyWidth, c.bodyWidth);
        // The body starts one fillet in from the outline's left edge, here x = 5; with a fillet of
        // 7.5 that is 12.5.
        EXPECT_DOUBLE_EQ(outline.bodyX, 5 + c.fillet);
    }
}

// Twice the signed area of a closed polygon; its sign tells the winding direction.
double signedArea(const QPolygonF& polygon) {
    double area = 0;
    // The modulo joins the last point to the first, so an open list of points is closed; a
    // repeated end point adds nothing. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 =
    // 2.
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

TEST(IslandShapeTest, FlatFormFillsTheFilletStripAndTheBodyUnderTheWindingRule) {
    const QRectF rect(0, 0, 200, 60);
    const QPainterPath path = IslandShape{20, 10, 0}.path(rect);
    EXPECT_EQ(path.fillRule(), Qt::WindingFill);
    const QList<QPolygonF> subpaths = path.toSubpathPolygons();
    // This has to stop the test on failure, because the next check indexes both subpaths.
    ASSERT_EQ(subpaths.size(), 2);
    // With opposite directions the winding numbers would cancel where the two overlap and leave a
    // hole there.
    EXPECT_GT(signedArea(subpaths[0]) * signedArea(subpaths[1]), 0) << "both subpaths wound the same way";

    EXPECT_TRUE(path.contains(QPointF(100, 5))) << "where the strip overlaps the body";
    EXPECT_TRUE(path.contains(QPointF(100, 40)));
    EXPECT_TRUE(path.contains(QPointF(1, 0.01))) << "the top edge spans the full width";
    EXPECT_FALSE(path.contains(QPointF(1, 8))) << "beside the concave fillet";
    // The fillet of 10 puts the body's left edge at x = 10, so this point is within the body's
    // bounds and only the corner of radius 20 leaves it out.
    EXPECT_FALSE(path.contains(QPointF(11, 59))) << "outside the rounded bottom corner";
    EXPECT_EQ(path.boundingRect(), rect);
}

TEST(IslandShapeTest, RoundedFormHasContinuousCornersWithinTheRectangle) {
    const QRectF rect(10, 10, 120, 80);
    const QPainterPath path = IslandShape{12, 10, 20}.path(rect);
    EXPECT_EQ(path.toSubpathPolygons().size(), 1);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_TRUE(path.contains(rect.center()));
    EXPECT_FALSE(path.contains(QPointF(11, 11)));
    // A continuous corner leaves the straight edge earlier than a circular one of the same radius:
    // 1.1 × the radius below the corner the outline has already turned away from the side.
    EXPECT_FALSE(path.contains(QPointF(10 + 0.1, 10 + 22)));
    // At 1.6 × the radius the point is inside again, which bounds how far down the side the corner
    // may reach.
    EXPECT_TRUE(path.contains(QPointF(10 + 0.1, 10 + 32)));
    EXPECT_TRUE(path.contains(QPointF(10 + 20, 10 + 1)));
}

TEST(IslandShapeTest, ZeroWidthGivesAnEmptyOutline) {
    // The outer parentheses keep the commas inside the braces from splitting the macro's argument.
    // Both forms are tried, flat with 0 and rounded with 10.
    EXPECT_TRUE((IslandShape{10, 10, 0}.path(QRectF(0, 0, 0, 40)).isEmpty()));
    EXPECT_TRUE((IslandShape{10, 10, 10}.path(QRectF(0, 0, 0, 40)).isEmpty()));
}

}  // namespace
}  // namespace nimbrel
