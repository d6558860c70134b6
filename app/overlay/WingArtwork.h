#pragma once

#include <QImage>

namespace nimbrel {

// The small album tile of a wing: the track's artwork, a blank tile while it loads, or a tile with a
// music note when there is none.
enum class WingArtworkFace { image, loading, placeholder };

inline WingArtworkFace wingArtworkFace(const QImage& artwork, bool isArtworkLoading) {
    if (!artwork.isNull()) return WingArtworkFace::image;
    return isArtworkLoading ? WingArtworkFace::loading : WingArtworkFace::placeholder;
}

}  // namespace nimbrel
