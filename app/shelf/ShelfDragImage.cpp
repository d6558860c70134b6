/*
 * Builds the single picture for a drag in two stages: gather one image per item, from the
 * thumbnail store or else the item's icon, then paint them as an overlapping stack. The images
 * keep the items' order, so an image's index also fixes its place in the stack.
 */
#include "app/shelf/ShelfDragImage.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "app/shelf/ShelfCardPresentation.h"
#include "app/shelf/ShelfThumbnailStore.h"

namespace nimbrel {

QPixmap stackedDragImage(const std::vector<QImage>& pictures, double side, double pixelRatio) {
    // Written as a negation so that a NaN side is rejected too.
    if (pictures.empty() || !(side > 0)) return {};
    const double ratio = std::isfinite(pixelRatio) && pixelRatio >= 1 ? std::min(pixelRatio, 4.0) : 1.0;
    const QPointF last = ShelfCardPresentation::dragOffset(static_cast<int>(pictures.size()) - 1);
    // The last offset's y is zero or negative, so subtracting it adds height: three pictures of
    // side 48 end at (8, -6) and need 56 by 54.
    const QSizeF size(side + last.x(), side - last.y());
    QPixmap stack((size * ratio).toSize());
    stack.setDevicePixelRatio(ratio);
    stack.fill(Qt::transparent);
    QPainter painter(&stack);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The last picture first, so that the first lies on top at the bottom left.
    for (auto index = static_cast<int>(pictures.size()) - 1; index >= 0; --index) {
        const QPointF offset = ShelfCardPresentation::dragOffset(index);
        // The shift by -last.y() keeps the highest picture inside the pixmap: of three, the first
        // has its top at 6 and the last at 0.
        const QRectF frame(offset.x(), -last.y() + offset.y(), side, side);
        const QImage& picture = pictures[static_cast<std::size_t>(index)];
        // An empty picture is skipped but keeps its slot, so the others don't move.
        if (picture.isNull()) continue;
        const QSizeF fitted = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(frame.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), picture);
    }
    return stack;
}

QPixmap shelfDragImage(ShelfThumbnailStore& thumbnails, const std::vector<FileShelfItem>& items, double side,
                       double pixelRatio) {
    const QSizeF size(side, side);
    std::vector<QImage> pictures;
    for (const FileShelfItem& item : items) {
        std::optional<QImage> thumbnail = thumbnails.thumbnail(item, size);
        pictures.push_back(thumbnail ? *thumbnail : thumbnails.icon(item).pixmap(size.toSize(), pixelRatio).toImage());
    }
    return stackedDragImage(pictures, side, pixelRatio);
}

}  // namespace nimbrel
