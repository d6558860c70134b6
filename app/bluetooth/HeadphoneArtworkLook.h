#pragma once

#include <optional>

#include <QDir>
#include <QImage>
#include <QString>
#include <QUrl>

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

class HeadphonePosterCache;

// What a headset's picture shows: the product's poster when the program has one for it and the user
// prefers product models, else the device's symbol (the plain headphones where the catalogue lacks it).
struct HeadphoneArtworkPicture {
    // The product branch: its resource and decoded poster.
    std::optional<QString> resourceName{};
    QImage poster{};
    // The product's video, where the program carries one.
    std::optional<QString> video{};
    // The symbol branch.
    QString symbol{};

    bool showsPoster() const { return resourceName.has_value(); }
};

namespace HeadphoneArtworkLook {

// The arrival: from 0.82 of its size and transparent to whole, on a spring of 0.38 s at 0.78 damping.
inline constexpr double arrivalScale = 0.82;
MotionAnimation arrivalAnimation();

// A style fixed by the host wins over the user's; without either, product models.
HeadphoneArtworkStyle effectiveStyle(std::optional<HeadphoneArtworkStyle> fixed,
                                     std::optional<HeadphoneArtworkStyle> preferred);
HeadphoneArtworkPicture picture(const QString& deviceName, const QString& symbolName, HeadphoneArtworkStyle style,
                                const QDir& bundle, HeadphonePosterCache& posters);
// The symbol breathes where the host allows motion and motion is full: 1 + 0.018 × sin(1.6 t) at t s.
bool breathes(bool playbackActive, ResolvedMotionBehavior motion);
double breathingFactor(double seconds);
// The poster's video plays where the symbol would breathe, unless the program was launched with
// "--debug-report".
bool playsVideo(const HeadphoneArtworkPicture& picture, bool playbackActive, ResolvedMotionBehavior motion);
// The player's address of a video path: "qrc:" for one compiled in, else a file URL.
QUrl videoURL(const QString& path);

}  // namespace HeadphoneArtworkLook
}  // namespace nimbrel
