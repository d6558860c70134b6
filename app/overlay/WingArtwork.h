#pragma once

#include <QImage>

namespace nimbrel {

// The small album tile of a wing: the track's artwork, a blank tile while it loads, or a tile with a
// music note when there is none.
enum class WingArtworkFace { image, loading, placeholder };

// What the album tile shows: its face and, for the image face, the picture.
struct WingArtworkPicture {
    WingArtworkFace face = WingArtworkFace::placeholder;
    QImage image{};
};

inline WingArtworkFace wingArtworkFace(const QImage& artwork, bool isArtworkLoading) {
    if (!artwork.isNull()) return WingArtworkFace::image;
    return isArtworkLoading ? WingArtworkFace::loading : WingArtworkFace::placeholder;
}

inline WingArtworkPicture wingArtworkPicture(const QImage& artwork, bool isArtworkLoading) {
    return {wingArtworkFace(artwork, isArtworkLoading), artwork};
}

}  // namespace nimbrel
