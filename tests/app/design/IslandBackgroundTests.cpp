/*
 * Checks the shape and rim of the island background, first through its numeric helpers and then by
 * painting it into an image and reading single pixels. The image has 4 pixels per point, so pixel
 * 400, 120 is the centre of the 200 × 60 island.
 */
#include "app/design/IslandBackground.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/design/DesignTokens.h"

namespace nimbrel {
namespace {

// The middle value, 9.4, is 0.47 × 20. The same share of 5 is 2.35 and of 40 is 18.8, which lie
// outside the bounds of 3 and 17.
TEST(IslandBackgroundTest, FilletFollowsTheCornerRadiusWithinItsBounds) {
    EXPECT_DOUBLE_EQ(IslandBackground::fillet(5), 3);
    EXPECT_DOUBLE_EQ(IslandBackground::fillet(20), 9.4);
    EXPECT_DOUBLE_EQ(IslandBackground::fillet(40), 17);
}

TEST(IslandBackgroundTest, RimSwitchesToTheContrastStroke) {
    EXPECT_EQ(IslandBackground::rim(false), (StrokeStyle{DesignTokens::islandRim, 0.5}));
    EXPECT_EQ(IslandBackground::rim(true), (StrokeStyle{DesignTokens::contrastStroke, 1.0}));
}

// The background of a 200 × 60 pt flat-topped island rendered at 4 pixels per point.
QImage render(bool contrast) {
    QImage image(800, 240, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the check for transparency outside the
    // outline would read noise.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(4, 4);
    IslandBackground::paint(painter, QRectF(0, 0, 200, 60), 20, 0, contrast);
    return image;
}

TEST(IslandBackgroundTest, RenderedBodyIsBlackWithARimThatFadesInTowardsTheBottom) {
    const QImage plain = render(false);
    const QImage contrasted = render(true);
    for (const QImage* image : {&plain, &contrasted}) {
        EXPECT_EQ(image->pixel(400, 120), qRgba(0, 0, 0, 255)) << "body";
        EXPECT_EQ(image->pixel(400, 0), qRgba(0, 0, 0, 255)) << "no rim at the top";
        // The fillet for radius 20 is 9.4 pt, or 37.6 px, so row 38 lies just below the join.
        EXPECT_EQ(image->pixel(400, 38), qRgba(0, 0, 0, 255)) << "no line across where the fillets meet the body";
        EXPECT_EQ(qAlpha(image->pixel(4, 30)), 0) << "outside, beside the fillet";
    }
    // Half the line lies inside the outline: 1 px of the 0.5 pt hairline, 2 px of the 1 pt stroke.
    EXPECT_NEAR(qRed(plain.pixel(400, 239)), 0.075 * 255, 5);
    EXPECT_EQ(qRed(plain.pixel(400, 237)), 0);
    // The 1 pt stroke is 4 px wide, and its inner half fills rows 238 and 239. The expected level
    // is 0.35 × 255, about 89, against about 19 for the hairline.
    EXPECT_NEAR(qRed(contrasted.pixel(400, 239)), 0.35 * 255, 8);
    EXPECT_NEAR(qRed(contrasted.pixel(400, 238)), 0.35 * 255, 8);
    EXPECT_LT(qRed(contrasted.pixel(400, 120)), qRed(contrasted.pixel(400, 238)));
}

}  // namespace
}  // namespace nimbrel
