#include "app/bluetooth/HeadphoneArtworkPainter.h"

#include <algorithm>

#include <QPainter>

#include "app/design/SymbolImage.h"

namespace nimbrel::HeadphoneArtworkPainter {

void paint(QPainter& painter, const QRectF& rect, const HeadphoneArtworkPicture& picture, const QColor& tint,
           double scale, double opacity) {
    if (rect.isEmpty() || scale <= 0 || opacity <= 0) return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.translate(-rect.center());
    if (picture.showsPoster() && !picture.poster.isNull()) {
        const QSizeF size = QSizeF(picture.poster.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(rect.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, picture.poster);
    } else {
        const double side = std::min(rect.width(), rect.height());
        QRectF square(0, 0, side, side);
        square.moveCenter(rect.center());
        SymbolImage::paint(painter, square, picture.symbol, tint);
    }
    painter.restore();
}

}  // namespace nimbrel::HeadphoneArtworkPainter
