/*
 * Holds the shown track with its artwork and command feedback, and decides which late answers
 * still count. Writing a track sets the clock anchor from which the play position is worked out at
 * each read, and a new track key puts the artwork phase back to loading. Artwork results are
 * matched against the shown track key and command results against a revision counter; one that no
 * longer matches leaves the stored values alone. Every write checks the thread affinity first.
 */
#include "app/sources/MediaHub.h"

#include <algorithm>
#include <cmath>

namespace nimbrel {

namespace {

// Below this saturation the average reads as grey.
constexpr double greySaturation = 0.08;
constexpr double lightestGreyFloor = 0.76;
constexpr double saturationFloor = 0.42;
constexpr double saturationCeiling = 0.88;
constexpr double brightnessFloor = 0.78;
constexpr double brightnessCeiling = 0.96;

}  // namespace

bool MediaHub::showsTrack(const std::string& trackKey) const {
    const auto& shown = content_.value();
    return shown && shown->trackKey == trackKey;
}

bool MediaHub::isArtworkLoading() const {
    const auto& shown = content_.value();
    // The key is part of the comparison, so a loading phase left from another track does not
    // count.
    return shown && artworkPhase_.value() == ArtworkPhase::loading(shown->trackKey);
}

// Nothing is stored as time passes. A playing track reported at 100 s, read 4 s later with a
// duration of 102 s, gives min(104, 102) = 102; paused, it stays at 100.
double MediaHub::currentPositionSeconds() const {
    const auto& shown = content_.value();
    if (!shown || !std::isfinite(shown->positionSeconds)) {
        return 0;
    }
    double base = std::max(shown->positionSeconds, 0.0);
    if (shown->state == MediaContent::PlayerState::playing) {
        const double elapsed = (timeSource_.now() - anchor_).timeInterval();
        // A clock reading at or before the anchor must not move the position back.
        if (elapsed > 0) {
            base += elapsed;
        }
    }
    if (!std::isfinite(base)) {
        return 0;
    }
    // An unknown or non-finite duration sets no upper limit; a negative one counts as 0.
    if (shown->durationSeconds && std::isfinite(*shown->durationSeconds)) {
        return std::min(base, std::max(*shown->durationSeconds, 0.0));
    }
    return base;
}

void MediaHub::set(std::optional<MediaContent> content) {
    affinity_.check();
    // Copied before content_ is overwritten, as the old key decides below whether the artwork
    // restarts.
    std::optional<std::string> previousKey;
    if (content_.value()) {
        previousKey = content_.value()->trackKey;
    }
    content_.set(content);
    anchor_ = timeSource_.now();
    if (content) {
        // An empty previous key differs from any key, so the first track starts loading too. The
        // old picture, colour and artwork key stay until finishArtwork() replaces them.
        if (previousKey != content->trackKey) {
            artworkPhase_.set(ArtworkPhase::loading(content->trackKey));
        }
        return;
    }
    if (previousKey) {
        artwork_.set(std::nullopt);
        accentColor_.set(std::nullopt);
        artworkTrackKey_.set(std::nullopt);
        artworkPhase_.set(ArtworkPhase::empty());
    }
}

void MediaHub::retitle(std::string title) {
    affinity_.check();
    if (std::optional<MediaContent> shown = content_.value()) {
        shown->title = std::move(title);
        content_.set(std::move(shown));
    }
}

void MediaHub::beginArtwork(const std::string& trackKey) {
    affinity_.check();
    if (showsTrack(trackKey)) {
        artworkPhase_.set(ArtworkPhase::loading(trackKey));
    }
}

void MediaHub::finishArtwork(std::optional<QImage> image, const std::string& trackKey) {
    affinity_.check();
    if (!showsTrack(trackKey)) {
        return;
    }
    // Presence and colour are taken before the image is moved into artwork_ below. Without an
    // image all three artwork values are emptied, which also removes a previous track's picture.
    const bool arrived = image.has_value();
    std::optional<QColor> accent = arrived ? sampledAccentColor(*image) : std::nullopt;
    artwork_.set(std::move(image));
    accentColor_.set(accent);
    artworkTrackKey_.set(arrived ? std::optional(trackKey) : std::nullopt);
    artworkPhase_.set(arrived ? ArtworkPhase::ready(trackKey) : ArtworkPhase::unavailable(trackKey));
}

std::uint64_t MediaHub::beginAction(const MediaAction& action) {
    affinity_.check();
    // Raising the counter outdates earlier tokens: if token 5 is out and another command takes 6,
    // finishAction() with 5 returns false and the newer feedback stays.
    ++actionRevision_;
    actionPhase_.set(ActionPhase::inProgress(action));
    return actionRevision_;
}

bool MediaHub::finishAction(const MediaAction& action, MediaActionResult result, std::uint64_t token) {
    affinity_.check();
    if (token != actionRevision_) {
        return false;
    }
    actionPhase_.set(ActionPhase::completed(action, result));
    return true;
}

void MediaHub::clearAction(std::uint64_t token) {
    affinity_.check();
    if (token == actionRevision_) {
        actionPhase_.set(ActionPhase::idle());
    }
}

void MediaHub::resetActions() {
    affinity_.check();
    ++actionRevision_;
    actionPhase_.set(ActionPhase::idle());
}

void MediaHub::setSuppressedBySourceApp(bool suppressed) {
    affinity_.check();
    suppressed_.set(suppressed);
}

void MediaHub::setPlayerIdentity(MediaProviderID provider, std::optional<std::string> identity) {
    affinity_.check();
    // Edited as a copy and written back whole, so observers see one finished map.
    std::map<MediaProviderID, std::string> identities = identities_.value();
    if (identity) {
        identities[provider] = std::move(*identity);
    } else {
        identities.erase(provider);
    }
    identities_.set(std::move(identities));
}

// The average of the premultiplied pixels: transparent areas pull it towards black.
std::optional<QColor> MediaHub::sampledAccentColor(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    // In this format each pixel is one 32-bit QRgb, which the cast of the scan line below relies
    // on.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double red = 0;
    double green = 0;
    double blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            red += qRed(line[x]);
            green += qGreen(line[x]);
            blue += qBlue(line[x]);
        }
    }
    // Includes 255 so the sums become fractions from 0 to 1. One white and one transparent pixel
    // give 255 / 510 = 0.5 per channel, a grey that is then lifted to 0.76.
    const double count = 255.0 * pixels.width() * pixels.height();
    const QColor average = QColor::fromRgbF(static_cast<float>(red / count), static_cast<float>(green / count),
                                            static_cast<float>(blue / count));
    const double brightness = average.valueF();
    // Greys leave here because they have no usable hue. An average of (0.4, 0.2, 0.2) has
    // saturation 0.5 and value 0.4, so it goes on below, keeps its saturation and is raised to
    // value 0.78.
    if (average.hsvSaturationF() < greySaturation) {
        const auto level = static_cast<float>(std::max(brightness, lightestGreyFloor));
        return QColor::fromRgbF(level, level, level);
    }
    return QColor::fromHsvF(
        average.hsvHueF(),
        static_cast<float>(std::clamp<double>(average.hsvSaturationF(), saturationFloor, saturationCeiling)),
        static_cast<float>(std::clamp(brightness, brightnessFloor, brightnessCeiling)));
}

}  // namespace nimbrel
