#include "platform/QtGlobalPoint.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

TEST(QtGlobalPoint, CountsFromTheBottomLeftOfThePrimaryScreenUpwards) {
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
        EXPECT_EQ(globalPointFromQt(row.qt, row.primary), row.global) << row.qt.x() << "," << row.qt.y();
    }
}

}  // namespace
}  // namespace nimbrel
