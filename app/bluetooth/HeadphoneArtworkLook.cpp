/*
 * Decides what a headset's picture shows and how it moves, in functions that keep no state of
 * their own. picture() chooses between poster and symbol, and playsVideo() builds on that choice
 * and on breathes().
 */
#include "app/bluetooth/HeadphoneArtworkLook.h"

#include <cmath>

#include <QCoreApplication>

#include "app/bluetooth/HeadphoneArtworkResolver.h"
#include "app/bluetooth/HeadphonePosterCache.h"
#include "app/design/SymbolCatalogue.h"

namespace nimbrel::HeadphoneArtworkLook {

MotionAnimation arrivalAnimation() {
    return MotionAnimation::spring(0.38, 0.78);
}

HeadphoneArtworkStyle effectiveStyle(std::optional<HeadphoneArtworkStyle> fixed,
                                     std::optional<HeadphoneArtworkStyle> preferred) {
    return fixed.value_or(preferred.value_or(HeadphoneArtworkStyle::models));
}

HeadphoneArtworkPicture picture(const QString& deviceName, const QString& symbolName, HeadphoneArtworkStyle style,
                                const QDir& bundle, HeadphonePosterCache& posters) {
    if (style == HeadphoneArtworkStyle::models) {
        // A resource name, a poster file and an image from the cache are all needed; a miss at any
        // step falls through to the symbol. So resourceName is set only together with a poster,
        // which showsPoster() relies on.
        if (const std::optional<QString> resource = HeadphoneArtworkResolver::resourceName(deviceName, symbolName)) {
            if (const std::optional<QString> path = HeadphoneArtworkResolver::posterPath(*resource, bundle)) {
                if (std::optional<QImage> poster = posters.image(*path)) {
                    return {.resourceName = resource,
                            .poster = std::move(*poster),
                            .video = HeadphoneArtworkResolver::videoPath(*resource, bundle)};
                }
            }
        }
    }
    const bool known = SymbolCatalogue::drawing(symbolName) != nullptr;
    return {.symbol = known ? symbolName : QStringLiteral("headphones")};
}

bool breathes(bool playbackActive, ResolvedMotionBehavior motion) {
    return playbackActive && motion == ResolvedMotionBehavior::full;
}

// One breath lasts 2π / 1.6, about 3.9 s, and the scale stays between 0.982 and 1.018. At 0 s it
// is exactly 1, so the start shows no jump.
double breathingFactor(double seconds) {
    return 1 + 0.018 * std::sin(1.6 * seconds);
}

bool playsVideo(const HeadphoneArtworkPicture& picture, bool playbackActive, ResolvedMotionBehavior motion) {
    return picture.showsPoster() && picture.video && breathes(playbackActive, motion) &&
           !QCoreApplication::arguments().contains(QStringLiteral("--debug-report"));
}

QUrl videoURL(const QString& path) {
    // ":/Headphones/a.mp4" becomes "qrc:/Headphones/a.mp4".
    return path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
}

}  // namespace nimbrel::HeadphoneArtworkLook
