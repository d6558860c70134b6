/*
 * Draws a headset's poster, video frame or symbol about the centre of a rectangle, and restores
 * the painter's state afterwards.
 */
#include "app/bluetooth/HeadphoneArtworkPainter.h"

#include <algorithm>

#include <QPainter>

#include "app/design/SymbolImage.h"

namespace nimbrel::HeadphoneArtworkPainter {

void paint(QPainter& painter, const QRectF& rect, const HeadphoneArtworkPicture& picture, const QColor& tint,
           double scale, double opacity, const QImage& frame) {
    if (rect.isEmpty() || scale <= 0 || opacity <= 0) return;
    painter.save();
    // Multiplies with the opacity already set, so a fade applied by the caller is kept.
    painter.setOpacity(painter.opacity() * opacity);
    // Moving to the centre, scaling and moving back keeps the centre fixed while the size changes.
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-rect.center());
    if (picture.showsPoster() && !picture.poster.isNull()) {
        // The video's frames are the poster in motion: a frame covers the poster's place.
        const QImage& image = frame.isNull() ? picture.poster : frame;
        // A 400 × 200 image in a 100 × 100 rectangle becomes 100 × 50, with 25 left free above and
        // below.
        const QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(rect.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image);
    } else {
        const double side = std::min(rect.width(), rect.height());
        QRectF square(0, 0, side, side);
        square.moveCenter(rect.center());
        SymbolImage::paint(painter, square, picture.symbol, tint);
    }
    painter.restore();
}

}  // namespace nimbrel::HeadphoneArtworkPainter
