#include "platform/screens/ScreenSpace.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

struct ConversionCase {
    const char* name;
    // The primary screen, in Qt's coordinates.
    QRect primary;
    QRectF qt;
    Rect global;
};

class ScreenSpaceConversion : public ::testing::TestWithParam<ConversionCase> {};

// Rectangles one pixel tall at the edges of screens, on one screen, two side by side and two stacked
// (the primary screen below, above, or to the right of the other).
const ConversionCase conversionCases[] = {
    {"TopEdgeOfASingleScreen", {0, 0, 1920, 1080}, {800, 0, 320, 1}, {800, 1079, 320, 1}},
    {"BottomEdgeOfASingleScreen", {0, 0, 1920, 1080}, {0, 1079, 1920, 1}, {0, 0, 1920, 1}},
    {"WholeScreen", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
    {"FractionalPanel", {0, 0, 1512, 982}, {620.5, 0, 271, 32.5}, {620.5, 949.5, 271, 32.5}},
    {"TopOfASecondScreenOnTheRight", {0, 0, 1920, 1080}, {1920, 0, 2560, 1}, {1920, 1079, 2560, 1}},
    {"TallerSecondScreenOnTheRight", {0, 360, 1920, 1080}, {1920, 0, 1, 1440}, {1920, 0, 1, 1440}},
    {"PrimaryOnTheRightOfTheOther", {2560, 0, 1920, 1080}, {0, 0, 2560, 1}, {-2560, 1079, 2560, 1}},
    {"SecondScreenStackedAbove", {0, 1440, 1920, 1080}, {0, 0, 2560, 1}, {0, 2519, 2560, 1}},
    {"SecondScreenStackedBelow", {0, 0, 1920, 1080}, {0, 1080, 2560, 1440}, {0, -1440, 2560, 1440}},
};

TEST_P(ScreenSpaceConversion, TurnsQtRectanglesIntoGlobalPointsAndBack) {
    const ConversionCase& row = GetParam();
    const ScreenSpace space(row.primary);
    EXPECT_EQ(space.toGlobal(row.qt), row.global);
    EXPECT_EQ(space.toQt(row.global), row.qt);
    EXPECT_EQ(space.toQt(space.toGlobal(row.qt)), row.qt);

    const QPointF topLeft = row.qt.topLeft();
    const Point globalTopLeft{row.global.minX(), row.global.maxY()};
    EXPECT_EQ(space.toGlobal(topLeft), globalTopLeft) << "a rectangle's top-left corner is a point like any other";
    EXPECT_EQ(space.toQt(globalTopLeft), topLeft);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSpaceConversion, ::testing::ValuesIn(conversionCases),
                         testing_support::CaseName());

TEST(ScreenSpace, AWindowStandsOnWholePixelsHoldingItsFrame) {
    const ScreenSpace space(QRect(0, 0, 1512, 982));
    EXPECT_EQ(space.toQtPixels({620.5, 949.5, 271, 32.5}), QRect(620, 0, 272, 33));
    EXPECT_EQ(space.toQtPixels({100, 0, 200, 982}), QRect(100, 0, 200, 982));
    EXPECT_EQ(space.toQtPixels({-10.25, 990, 20, 10}), QRect(-11, -18, 21, 10)) << "beyond the top edge";
}

TEST(ScreenSpace, PointsCountFromTheBottomLeftOfThePrimaryScreenUpwards) {
    struct Case {
        QRect primary;
        QPointF qt;
        Point global;
    };
    const Case cases[] = {
        {{0, 0, 1512, 982}, {0, 981}, {0, 1}},                // the bottom row of the primary screen
        {{0, 0, 1512, 982}, {700, 0}, {700, 982}},            // its top row: on its top edge, which is no screen's
        {{0, 0, 1512, 982}, {1600.5, -200}, {1600.5, 1182}},  // on a screen above and right of it
        {{1920, 300, 1280, 800}, {1920, 1099}, {0, 1}},       // a primary screen that is not at Qt's origin
        {{1920, 300, 1280, 800}, {0, 0}, {-1920, 1100}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ScreenSpace(row.primary).toGlobal(row.qt), row.global) << row.qt.x() << "," << row.qt.y();
    }
}

}  // namespace
}  // namespace nimbrel
