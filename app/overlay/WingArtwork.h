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

// The tile of the compact ribbon, which stays up for as long as the track plays: the artwork, else the
// music note, also while the artwork loads (a player without a picture is asked again for seconds, and
// a blank tile would stand there all that time).
inline WingArtworkPicture restingArtworkPicture(const QImage& artwork) {
    return wingArtworkPicture(artwork, false);
}

}  // namespace nimbrel
