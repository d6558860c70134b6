/*
 * Draws a track's artwork as a square tile with rounded corners, or a music note in its place, and
 * fades from one track's picture to the next. showArtwork decides by the track key whether a
 * picture is swapped or faded in. While a fade runs, each change of its progress asks for a
 * repaint, and paintEvent draws the leaving tile beneath the arriving one.
 */
#include "app/expanded/MediaArtworkView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

MediaArtworkView::MediaArtworkView(FrameClock& clock, std::optional<QImage> artwork,
                                   std::optional<std::string> trackKey, double side, double cornerRadius,
                                   QWidget* parent)
    : QWidget(parent),
      picture_(clock, std::move(artwork)),
      trackKey_(std::move(trackKey)),
      side_(side),
      cornerRadius_(cornerRadius) {
    // The widget takes whole pixels, so a side of 47.6 gives 48, while painting keeps the exact
    // side.
    const int length = static_cast<int>(std::lround(side_));
    setFixedSize(length, length);
    picture_.setChangeHandler([this] { update(); });
}

void MediaArtworkView::showArtwork(std::optional<QImage> artwork, const std::optional<std::string>& trackKey,
                                   const MotionAnimation& change) {
    // The same key means the same track, whose picture is swapped without a fade, as when its
    // artwork arrives late. Two absent keys are equal too.
    if (trackKey == trackKey_) {
        picture_.replace(std::move(artwork));
    } else {
        trackKey_ = trackKey;
        picture_.change(std::move(artwork), change);
    }
    update();
}

void MediaArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double arriving = std::clamp(picture_.progress(), 0.0, 1.0);
    // The outer optional tells whether a picture is leaving, the inner one whether that picture
    // had artwork; a leaving placeholder fades as well.
    if (const std::optional<std::optional<QImage>>& leaving = picture_.previous()) {
        // At progress 0.25 the leaving tile is drawn at opacity 0.75 and the arriving one over it
        // at 0.25.
        painter.setOpacity(1 - arriving);
        paintTile(painter, *leaving);
    }
    painter.setOpacity(arriving);
    paintTile(painter, picture_.current());
    // Back to full opacity, so the border stays steady through the fade.
    painter.setOpacity(1);
    strokeInnerBorder(painter, QRectF(0, 0, side_, side_), cornerRadius_, {DesignTokens::artworkStroke, 1});
}

void MediaArtworkView::paintTile(QPainter& painter, const std::optional<QImage>& artwork) const {
    QPainterPath outline;
    ContinuousRoundedRect::add(outline, QRectF(0, 0, side_, side_), cornerRadius_, cornerRadius_);
    if (isPlaceholder(artwork)) {
        painter.fillPath(outline, toQColor(DesignTokens::fillQuaternary));
        // For a side of 50 the note is 19 wide and starts at 15.5, in the middle of the tile.
        const double glyph = side_ * 0.38;
        SymbolImage::paint(painter, QRectF((side_ - glyph) / 2, (side_ - glyph) / 2, glyph, glyph),
                           QStringLiteral("music.note"), toQColor(DesignTokens::textSecondary));
        return;
    }
    // Saved so that the clip ends with this tile and does not reach the next tile or the border.
    painter.save();
    painter.setClipPath(outline);
    const QSizeF source = artwork->size();
    // The larger ratio fills the square and lets the rest be clipped: 200 by 100 on a side of 50
    // is scaled by 0.5 to 100 by 50 and drawn from x = -25.
    const double cover = std::max(side_ / source.width(), side_ / source.height());
    const QSizeF drawn = source * cover;
    painter.drawImage(QRectF((side_ - drawn.width()) / 2, (side_ - drawn.height()) / 2, drawn.width(), drawn.height()),
                      *artwork);
    painter.restore();
}

}  // namespace nimbrel
