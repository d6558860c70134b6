// The tray item's picture reads on light and dark trays alike: over each, measured pixel by pixel, part
// of the arcs stands out strongly from the tray's colour.
#include "app/tray/StatusItemIcon.h"

#include <gtest/gtest.h>

#include <algorithm>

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
            // The arcs' line, 2 points wide and some 14 long in all, at the ratio's pixels.
            EXPECT_GE(strong, static_cast<int>(20 * ratio * ratio));
        }
    }
}

}  // namespace
}  // namespace nimbrel
