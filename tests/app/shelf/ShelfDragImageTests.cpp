/*
 * Checks the layout of stackedDragImage by reading single pixels, then its size for one picture
 * and its null result for none.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/shelf/ShelfDragImage.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

QImage filled(Qt::GlobalColor color) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(ShelfDragImage, StacksEachFurtherPictureRightAndAboveTheOneBefore) {
    testing_support::qtApplication();
    const QPixmap stack = stackedDragImage({filled(Qt::red), filled(Qt::green), filled(Qt::blue)}, 48, 1);
    // Each further picture moves 4 right and 3 up, so two of them add 8 and 6.
    ASSERT_EQ(stack.size(), QSize(48 + 8, 48 + 6));
    const QImage image = stack.toImage();
    // The first lies on top at the bottom left, the last peeks out at the top right.
    EXPECT_EQ(image.pixelColor(1, 53), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(55, 0), QColor(Qt::blue));
    // Green ends at column 51 and starts at row 3; blue covers this pixel too, so it proves that
    // green lies above.
    EXPECT_EQ(image.pixelColor(51, 3), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(ShelfDragImage, OnePictureIsItsOwnSquareAtThePixelRatio) {
    testing_support::qtApplication();
    const QPixmap single = stackedDragImage({filled(Qt::red)}, 50, 2);
    EXPECT_EQ(single.size(), QSize(100, 100));
    EXPECT_DOUBLE_EQ(single.devicePixelRatio(), 2);
    EXPECT_TRUE(stackedDragImage({}, 50, 2).isNull());
}

}  // namespace
}  // namespace nimbrel
