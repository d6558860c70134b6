#include "app/design/PictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QPainter>
#include <QPainterPath>

#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_support::qtApplication(); }
};

constexpr QRect area(6, 4, 40, 20);

// A canvas at `ratio` pixels per point over `ground`.
QImage canvas(double ratio, const QColor& ground) {
    QImage image((QSizeF(60, 30) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ground);
    return image;
}

// What the views keep: text in `color` over a translucent antialiased card of the same colour.
void paintSample(QPainter& painter, const QColor& color) {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -3, -2), 7, 7);
    painter.fillPath(card, QColor(color.red(), color.green(), color.blue(), 40));
    painter.setPen(color);
    painter.drawText(QRectF(area).adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Standup"));
}

QImage drawnDirectly(double ratio, const QColor& ground, const QColor& color, const QTransform& transform = {}) {
    QImage image = canvas(ratio, ground);
    QPainter painter(&image);
    painter.setTransform(transform);
    paintSample(painter, color);
    return image;
}

// The largest difference between the two images in any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = a.size() == b.size() ? 0 : 255;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// Over a transparent ground a copy is the drawing itself; over a coloured one, where translucent layers
// overlap, blending them in another order may round one level of 255 apart.
TEST_F(PictureCacheTest, CopiesAreTheDrawingAndAreMadeAgainOnlyForANewKeyAreaOrRatio) {
    PictureCache<QRgb> cache;
    int made = 0;
    const auto drawnThroughCache = [&](double ratio, const QColor& ground, const QColor& color,
                                       const QRect& where = area, const QTransform& transform = {}) {
        QImage image = canvas(ratio, ground);
        QPainter painter(&image);
        painter.setTransform(transform);
        cache.draw(painter, where, color.rgba(), [&](QPainter& on) {
            ++made;
            paintSample(on, color);
        });
        return image;
    };
    const QColor white(Qt::white);
    const QColor amber(255, 159, 10);
    const QColor slate(20, 30, 40);
    for (const double ratio : {1.0, 2.0, 1.5}) {
        SCOPED_TRACE(ratio);
        const int before = made;
        EXPECT_EQ(drawnThroughCache(ratio, Qt::transparent, white), drawnDirectly(ratio, Qt::transparent, white));
        EXPECT_LE(largestDifference(drawnThroughCache(ratio, slate, white), drawnDirectly(ratio, slate, white)), 1);
        EXPECT_EQ(made, before + 1) << "drawn once, then copied";
        // Moved by whole points, the copy stays in place.
        const QTransform moved = QTransform::fromTranslate(2, -2);
        EXPECT_EQ(drawnThroughCache(ratio, Qt::transparent, white, area, moved),
                  drawnDirectly(ratio, Qt::transparent, white, moved));
        EXPECT_EQ(made, before + 1);
        EXPECT_EQ(drawnThroughCache(ratio, Qt::transparent, amber), drawnDirectly(ratio, Qt::transparent, amber));
        EXPECT_EQ(made, before + 2) << "a new key";
    }
    const int before = made;
    drawnThroughCache(1.5, Qt::transparent, amber, area.adjusted(0, 0, 4, 0));
    EXPECT_EQ(made, before + 1) << "a new area";
    // A painter that scales evenly from a whole pixel draws at the ratio it makes.
    const QTransform grown = QTransform::fromScale(1.25, 1.25);
    EXPECT_EQ(drawnThroughCache(2, Qt::transparent, amber, area.adjusted(0, 0, 4, 0), grown),
              drawnDirectly(2, Qt::transparent, amber, grown));
    EXPECT_EQ(made, before + 2) << "a new ratio";
}

TEST_F(PictureCacheTest, APainterThatStretchesTurnsOrStandsBetweenPixelsGetsTheDrawingItself) {
    PictureCache<> cache;
    int painted = 0;
    for (const QTransform& transform :
         {QTransform::fromScale(1.25, 1), QTransform().rotate(10), QTransform::fromTranslate(0.25, 0)}) {
        for (int frame = 0; frame < 2; ++frame) {
            QImage image = canvas(2, Qt::transparent);
            QPainter painter(&image);
            painter.setTransform(transform);
            cache.draw(painter, area, {}, [&](QPainter& on) {
                ++painted;
                paintSample(on, Qt::white);
            });
            painter.end();
            EXPECT_EQ(image, drawnDirectly(2, Qt::transparent, Qt::white, transform));
        }
    }
    EXPECT_EQ(painted, 6);
}

}  // namespace
}  // namespace nimbrel
