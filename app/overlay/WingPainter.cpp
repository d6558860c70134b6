#include "app/overlay/WingPainter.h"

#include <algorithm>
#include <array>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"

namespace nimbrel::WingPainter {
namespace {

constexpr double ringInset = 1.25;
constexpr double ringLineWidth = 2.5;
constexpr double ringDiscOpacity = 0.16;
constexpr double ringNumberFontSize = 10;
constexpr double artworkBorderWidth = 0.5;
constexpr double barWidth = 2.5;
constexpr double barSpacing = 2;
constexpr double barsHeight = 12;
// The bars' resting heights as fractions of the tallest.
constexpr std::array<double, 4> barLevels{0.55, 1.0, 0.7, 0.4};

QRectF centredSquare(const QRectF& rect, double side) {
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

}  // namespace

double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

void paintFittedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                     const RGBAColor& color, double minimumScale, Qt::Alignment alignment) {
    if (text.isEmpty() || !(rect.width() > 0)) return;
    QFont fitted = font;
    const double width = textWidth(text, font);
    if (width > rect.width()) {
        const double scale = std::max(minimumScale, rect.width() / width);
        fitted.setPointSizeF(font.pointSizeF() * scale);
    }
    const QFontMetricsF metrics(fitted);
    painter.setFont(fitted);
    painter.setPen(toQColor(color));
    painter.drawText(rect, static_cast<int>(alignment) | Qt::TextSingleLine,
                     metrics.elidedText(text, Qt::ElideRight, rect.width()));
}

void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const RGBAColor& color, double fontSize) {
    SymbolImage::paint(painter, centredSquare(rect, SymbolImage::side(fontSize)), name, toQColor(color));
}

void paintArtwork(QPainter& painter, const QRectF& rect, WingArtworkFace face, const QImage& artwork,
                  double noteFontSize) {
    const QRectF tile = centredSquare(rect, artworkSide);
    QPainterPath outline;
    ContinuousRoundedRect::add(outline, tile, artworkCornerRadius, artworkCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setClipPath(outline, Qt::IntersectClip);
    if (face == WingArtworkFace::image) {
        // Fill the tile, keeping the picture's shape: the overflow is cropped.
        const QSizeF filled = QSizeF(artwork.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(tile.center().x() - filled.width() / 2, tile.center().y() - filled.height() / 2,
                            filled.width(), filled.height());
        painter.drawImage(target, artwork);
    } else {
        painter.fillPath(outline, toQColor(DesignTokens::fillQuaternary));
        if (face == WingArtworkFace::placeholder) {
            paintSymbol(painter, tile, QStringLiteral("music.note"), DesignTokens::textSecondary, noteFontSize);
        }
    }
    painter.restore();
    strokeInnerBorder(painter, tile, artworkCornerRadius, {DesignTokens::artworkStroke, artworkBorderWidth});
}

void paintChargeRing(QPainter& painter, const QRectF& rect, double fraction, const QString& number,
                     const RGBAColor& tint) {
    const QRectF ring = centredSquare(rect, chargeRingSide);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor disc = toQColor(tint);
    disc.setAlphaF(disc.alphaF() * ringDiscOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(ring);
    const double drawn = std::clamp(fraction, 0.0, 1.0);
    if (drawn > 0) {
        QPen pen(toQColor(tint), ringLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF track = ring.adjusted(ringInset, ringInset, -ringInset, -ringInset);
        // Qt's angles run counter-clockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(track, 90 * 16, -static_cast<int>(drawn * 360 * 16));
    }
    painter.restore();
    paintFittedText(painter, ring, number, systemFont(ringNumberFontSize, QFont::Bold), tint, 0.8);
}

double playingBarsWidth() {
    return barLevels.size() * barWidth + (barLevels.size() - 1) * barSpacing;
}

void paintPlayingBars(QPainter& painter, const QRectF& rect, const RGBAColor& tint, Qt::Alignment alignment) {
    const double width = playingBarsWidth();
    double x = alignment & Qt::AlignRight ? rect.right() - width : rect.center().x() - width / 2;
    const double bottom = rect.center().y() + barsHeight / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tint));
    for (const double level : barLevels) {
        const double height = barsHeight * level;
        painter.drawRoundedRect(QRectF(x, bottom - height, barWidth, height), barWidth / 2, barWidth / 2);
        x += barWidth + barSpacing;
    }
    painter.restore();
}

}  // namespace nimbrel::WingPainter
