/*
 * Turns encoded image bytes into a thumbnail, checking the size the header declares before reading
 * any pixels.
 */
#include "app/services/ArtworkDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace nimbrel::ArtworkDecoder {

std::optional<QImage> downsample(const QByteArray& bytes, int maxPixelSize) {
    if (bytes.isEmpty() || maxPixelSize <= 0) {
        return std::nullopt;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64{size.width()} * size.height() > maximumDeclaredPixelCount) {
        return std::nullopt;
    }
    if (size.width() > maxPixelSize || size.height() > maxPixelSize) {
        // Has the reader scale as part of read(). Very long images would round to nothing: 4000x10
        // at 128 becomes 128x0, which expandedTo() lifts to 128x1.
        reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

}  // namespace nimbrel::ArtworkDecoder
