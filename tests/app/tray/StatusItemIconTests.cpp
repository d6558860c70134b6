// The tray item's picture reads on light and dark trays alike: over each, measured pixel by pixel, part
// of it stands out strongly from the tray's colour; and at each size a tray asks for, it is the island
// near the top of a screen.
#include "app/tray/StatusItemIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QImage>
#include <QPainter>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// The relative luminance of an opaque colour, from 0 (black) to 1 (white).
double luminance(QRgb pixel) {
    return (0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel)) / 255;
}

TEST(StatusItemIconTest, StandsOutOnLightAndDarkTrays) {
    testing_support::qtApplication();
    const QIcon icon = statusItemIcon();
    for (const QColor tray :
         {QColor(0xf2, 0xf2, 0xf2), QColor(0xd8, 0xd8, 0xd8), QColor(0x30, 0x30, 0x30), QColor(0x00, 0x00, 0x00)}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(tray.name().toStdString() + " at " + std::to_string(ratio));
            const QPixmap picture = icon.pixmap(QSize(18, 18), ratio);
            QImage shown(picture.size(), QImage::Format_RGB32);
            shown.setDevicePixelRatio(picture.devicePixelRatio());
            shown.fill(tray);
            QPainter(&shown).drawPixmap(0, 0, picture);
            // The pixels that differ from the tray by more than half the range of luminance.
            const double background = luminance(tray.rgb());
            int strong = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (std::abs(luminance(shown.pixel(x, y)) - background) > 0.5) ++strong;
                }
            }
            // At least a line 2 points wide and some 10 long, at the ratio's pixels.
            EXPECT_GE(strong, static_cast<int>(20 * ratio * ratio));
        }
    }
}

// The bounding box of the opaque pixels of `picture` within `area` whose luminance `wanted` accepts.
QRect boxOf(const QImage& picture, const QRect& area, const std::function<bool(double)>& wanted) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) > 200 && wanted(luminance(pixel))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// At the sides trays draw it (16, 22, 24 and 32 pixels), drawn at that side: a light screen as wide as
// the picture and wider than tall, and in it, under the middle of its top edge, a dark capsule a third
// to two thirds as wide as the screen and at most half as tall as wide.
TEST(StatusItemIconTest, IsTheIslandNearTheTopOfAScreenAtEachTraySize) {
    testing_support::qtApplication();
    const QIcon icon = statusItemIcon();
    for (const int side : {16, 22, 24, 32}) {
        SCOPED_TRACE(side);
        const QImage picture = icon.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(side, side));
        const QRect screen = boxOf(picture, picture.rect(), [](double light) { return light > 0.75; });
        EXPECT_GE(screen.width(), side - 3);
        EXPECT_LT(screen.height(), screen.width());
        EXPECT_GE(screen.height(), side / 2);
        const QRect island = boxOf(picture, screen.adjusted(1, 1, -1, -1), [](double light) { return light < 0.25; });
        ASSERT_FALSE(island.isEmpty());
        EXPECT_LE(std::abs(island.center().x() - screen.center().x()), 1);
        EXPECT_LE(island.top() - screen.top(), side / 6);
        EXPECT_GE(island.width() * 3, screen.width());
        EXPECT_LE(island.width() * 3, screen.width() * 2);
        EXPECT_LE(island.height() * 2, island.width());
    }
}

}  // namespace
}  // namespace nimbrel
