/*
 * Draws the parts of a wing with QPainter: fitted and rolling text, symbols, the album tile, the
 * charge ring and the playing bars. Progress, motion and colours arrive as arguments, so an
 * animation advances only when the caller paints again. Changing text and artwork draw the leaving
 * content first and the arriving content above it, each opacity multiplied into the one the
 * painter came with. The ring's number goes through the rolling text, which in turn draws each
 * layer as fitted text.
 */
#include "app/overlay/WingPainter.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"
#include "app/design/RollingTextLayers.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/PlayingIndicatorBars.h"
#include "app/expanded/PlayingIndicatorLook.h"
#include "app/expanded/PlayingIndicatorMotion.h"

namespace nimbrel::WingPainter {
namespace {

// Half of ringLineWidth, so the stroke's outer edge meets the edge of the disc: 2.5 / 2 = 1.25.
constexpr double ringInset = 1.25;
constexpr double ringLineWidth = 2.5;
constexpr double ringDiscOpacity = 0.16;
constexpr double ringNumberFontSize = 10;
constexpr double artworkBorderWidth = 0.5;
constexpr int barCount = 4;
constexpr double barScale = 1;

QRectF centredSquare(const QRectF& rect, double side) {
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

}  // namespace

double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Shrinks first and elides only what still does not fit: text 100 wide gets scale 0.9 in a rect 90
// wide, while in one 60 wide it stops at a minimumScale of 0.8 and is cut with an ellipsis. The
// font must be sized in points, because pointSizeF() is -1 for one sized in pixels. The painter
// keeps the font and pen set here.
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

void paintRollingText(QPainter& painter, const QRectF& rect, const ContentTransition<QString>& text, bool rolls,
                      const QFont& font, const RGBAColor& color, double minimumScale) {
    const RollingTextLayers layers = RollingTextLayers::at(text.progress(), rolls);
    // Offsets count in line heights of the unshrunk font, so both layers travel by the same
    // measure even when they are shrunk differently.
    const double line = QFontMetricsF(font).height();
    const double opacity = painter.opacity();
    painter.save();
    // Hides the part of a line that has rolled out of rect; intersecting keeps a clip the caller
    // has set.
    painter.setClipRect(rect, Qt::IntersectClip);
    if (const std::optional<QString>& leaving = text.previous()) {
        painter.setOpacity(opacity * layers.leavingOpacity);
        paintFittedText(painter, rect.translated(0, layers.leavingOffset * line), *leaving, font, color, minimumScale);
    }
    painter.setOpacity(opacity * layers.arrivingOpacity);
    paintFittedText(painter, rect.translated(0, layers.arrivingOffset * line), text.current(), font, color,
                    minimumScale);
    painter.restore();
}

// The side comes from fontSize alone and rect only gives the centre, so a symbol larger than rect
// sticks out.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const RGBAColor& color, double fontSize) {
    SymbolImage::paint(painter, centredSquare(rect, SymbolImage::side(fontSize)), name, toQColor(color));
}

namespace {

void paintTile(QPainter& painter, const QRectF& rect, const WingArtworkPicture& picture, double noteFontSize) {
    const WingArtworkFace face = picture.face;
    const QImage& artwork = picture.image;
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
        // A 300 × 200 picture in a 22 × 22 tile becomes 33 × 22, so 5.5 is cropped at the left and
        // at the right.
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
    // Drawn after the restore, so over the picture and free of the tile's clip.
    strokeInnerBorder(painter, tile, artworkCornerRadius, {DesignTokens::artworkStroke, artworkBorderWidth});
}

}  // namespace

void paintArtwork(QPainter& painter, const QRectF& rect, const ContentTransition<WingArtworkPicture>& picture,
                  double noteFontSize) {
    const double opacity = painter.opacity();
    // At progress 0.25 the old tile is drawn at 0.75 and the new one at 0.25 of the painter's
    // opacity; the clamp keeps both factors in 0...1.
    const double arriving = std::clamp(picture.progress(), 0.0, 1.0);
    painter.save();
    if (const std::optional<WingArtworkPicture>& leaving = picture.previous()) {
        painter.setOpacity(opacity * (1 - arriving));
        paintTile(painter, rect, *leaving, noteFontSize);
    }
    painter.setOpacity(opacity * arriving);
    paintTile(painter, rect, picture.current(), noteFontSize);
    painter.restore();
}

// The arc runs clockwise from twelve o'clock over a faint disc: a fraction of 0.25 gives a span of
// -1440 sixteenths of a degree, ending at three o'clock. Fractions outside 0...1 are clamped.
void paintChargeRing(QPainter& painter, const QRectF& rect, double fraction, const ContentTransition<QString>& number,
                     bool rolls, const RGBAColor& tint) {
    const QRectF ring = centredSquare(rect, chargeRingSide);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor disc = toQColor(tint);
    disc.setAlphaF(disc.alphaF() * ringDiscOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(ring);
    const double drawn = std::clamp(fraction, 0.0, 1.0);
    // An empty ring skips the arc, since the pen's round cap could still leave a dot at twelve
    // o'clock.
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
    paintRollingText(painter, ring, number, rolls, systemFont(ringNumberFontSize, QFont::Bold), tint, 0.8);
}

// Uses the same count and scale as paintPlayingBars, so space reserved by this width matches the
// drawing.
double playingBarsWidth() {
    return PlayingIndicatorLook::width(barCount, barScale);
}

// Only AlignRight puts the bars at the right edge; other alignments, AlignLeft included, centre
// them.
void paintPlayingBars(QPainter& painter, const QRectF& rect, const PlayingIndicatorMotion& motion,
                      Qt::Alignment alignment) {
    const double width = playingBarsWidth();
    const double left = alignment & Qt::AlignRight ? rect.right() - width : rect.center().x() - width / 2;
    PlayingIndicatorBars::paint(painter, QRectF(left, rect.top(), width, rect.height()), barCount, barScale,
                                motion.liveness(), motion.seconds(), DesignTokens::textPrimary);
}

}  // namespace nimbrel::WingPainter
