#include "app/design/SymbolImage.h"

#include <algorithm>
#include <cmath>

#include <QCache>
#include <QPainter>
#include <QSvgRenderer>

#include "app/design/SymbolCatalogue.h"

namespace nimbrel::SymbolImage {
namespace {

// Symbols stand a third taller than the font size, as the text's capitals and descenders do together.
constexpr double sideToFontSize = 1.3;
// Bounds on the rendered image, whatever transform a painter carries.
constexpr double largestPixelRatio = 8;
constexpr int largestPixelSide = 1024;
// Rendered glyphs are kept for repaints (a fading button repaints on every frame), up to this many bytes.
constexpr qsizetype glyphCacheBytes = 4 * 1024 * 1024;

// Turns the rendered drawing into `color`: black ink keeps its coverage, white paint over ink takes it
// away, and antialiased edges in between keep part of it.
void tint(QImage& glyph, const QColor& color) {
    const QRgb ink = qPremultiply(color.rgba());
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x) {
            // Premultiplied, a pixel's alpha less its red is the part of it that is black ink.
            const int coverage = std::max(0, qAlpha(line[x]) - qRed(line[x]));
            const auto scaled = [coverage](int channel) { return (channel * coverage + 127) / 255; };
            line[x] = qRgba(scaled(qRed(ink)), scaled(qGreen(ink)), scaled(qBlue(ink)), scaled(qAlpha(ink)));
        }
    }
}

QImage rendered(QSvgRenderer& drawing, int pixels, const QColor& color) {
    QImage glyph(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawing.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    tint(glyph, color);
    return glyph;
}

}  // namespace

double side(double fontSize) {
    return fontSize * sideToFontSize;
}

QImage image(const QString& name, double side, double pixelRatio, const QColor& color) {
    QSvgRenderer* drawing = SymbolCatalogue::drawing(name);
    if (!drawing || !(side > 0) || !(pixelRatio > 0)) return {};
    const int pixels =
        std::clamp(static_cast<int>(std::ceil(side * std::min(pixelRatio, largestPixelRatio))), 1, largestPixelSide);
    static QCache<QString, QImage> glyphs(glyphCacheBytes);
    const QString key = name + u'/' + QString::number(pixels) + u'/' + QString::number(color.rgba(), 16);
    QImage glyph;
    if (const QImage* kept = glyphs.object(key)) {
        glyph = *kept;
    } else {
        glyph = rendered(*drawing, pixels, color);
        glyphs.insert(key, new QImage(glyph), glyph.sizeInBytes());
    }
    glyph.setDevicePixelRatio(pixels / side);
    return glyph;
}

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const double length = std::min(rect.width(), rect.height());
    // The device transform holds the pixel ratio of the device the drawing lands on (an image a view is
    // rendered into, too) as well as the painter's own scale.
    const double pixelRatio = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const QImage glyph = image(name, length, pixelRatio, color);
    if (glyph.isNull()) return;
    const QRectF target(rect.center() - QPointF(length / 2, length / 2), QSizeF(length, length));
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, glyph);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace nimbrel::SymbolImage
