#pragma once

#include <optional>

#include <QByteArray>
#include <QImage>

namespace nimbrel::ArtworkDecoder {

// The most pixels a cover's header may declare: larger images are refused before anything is
// decoded, so a small file cannot expand into gigabytes.
inline constexpr qint64 maximumDeclaredPixelCount = 40'000'000;
// The most memory, in megabytes, the image reader may allocate for one image.
inline constexpr int allocationLimitMegabytes = 160;

// The encoded image scaled to at most `maxPixelSize` pixels on its longer side (smaller images keep
// their size), its orientation applied; none for bytes that do not decode or declare too large an
// image. Blocking work: call it off the main thread.
std::optional<QImage> downsample(const QByteArray& bytes, int maxPixelSize);

}  // namespace nimbrel::ArtworkDecoder
