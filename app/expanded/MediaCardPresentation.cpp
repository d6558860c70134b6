/*
 * Turns a track, the hub's action phase and the media scale m into the values a media card paints:
 * slots, labels, colours, lengths and animations. The functions are free of state, so equal
 * arguments give equal answers and they can be called in any order. Two rules run through them:
 * lengths are written for m = 1 and multiplied by m, and an unset optional in the track means "not
 * reported", which hides or drops the matching control instead of showing it as off. Labels are
 * mostly left as English keys, while the QString results are ready to show.
 */
#include "app/expanded/MediaCardPresentation.h"

#include <algorithm>
#include <cmath>

#include "app/design/DesignTokens.h"
#include "app/design/DurationFormatting.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel::MediaCardPresentation {
namespace {

constexpr double hour = 3600;
constexpr double smallCircle = 38;
constexpr double prominentCircle = 44;
constexpr MotionAnimation artworkFade = MotionAnimation::easeOut(0.24);

// Symbol size and diameter are given at m = 1 and scaled here: a plain button at m = 1.5 gets a
// circle of 38 × 1.5 = 57. Opacity, visibility, selection and accessible value keep the slot's
// defaults, so a caller changes them afterwards.
MediaTransportSlot button(std::string symbol, std::string label, double symbolSize, bool prominent,
                          HUDActionKind command, double m) {
    MediaTransportSlot slot;
    slot.symbol = std::move(symbol);
    slot.label = std::move(label);
    slot.symbolSize = symbolSize * m;
    slot.diameter = (prominent ? prominentCircle : smallCircle) * m;
    slot.tint = DesignTokens::textPrimary;
    slot.command = std::move(command);
    return slot;
}

// Symbol and label name what a press will do, not the present state: a playing track shows
// "Pause". The command is the same toggle either way.
MediaTransportSlot playPause(const MediaContent& track, double symbolSize, double m) {
    const bool playing = isPlaying(track);
    return button(playing ? "pause.fill" : "play.fill", playing ? "Pause" : "Play", symbolSize, true,
                  HUDActionKind::mediaPlayPause(), m);
}

}  // namespace

// The row variant wins over the style, so a duo style has no effect in a row.
MediaCardLayout layout(ModuleVariant variant, MediaCardStyle style) {
    if (variant == ModuleVariant::row) return MediaCardLayout::row;
    return style == MediaCardStyle::duo ? MediaCardLayout::duo : MediaCardLayout::full;
}

// The result refers to one of the two arguments and copies nothing; both must outlive its use, so
// don't pass a temporary whose track is kept.
const MediaContent& shownTrack(const std::optional<MediaContent>& hubContent, const MediaContent& given) {
    return hubContent ? *hubContent : given;
}

RGBAColor tint(const std::optional<RGBAColor>& artworkAccent, const RGBAColor& appearanceAccent) {
    return artworkAccent.value_or(appearanceAccent);
}

bool isPlaying(const MediaContent& track) {
    return track.state == MediaContent::PlayerState::playing;
}

// positionRow() divides by the duration and relies on this test to rule out an unset, zero or
// negative one.
bool hasPosition(const MediaContent& track) {
    return track.durationSeconds && *track.durationSeconds > 0;
}

// Apart from the artist, which counts when not empty, and the duration, which must be positive,
// this records whether a state is reported, not what it is. Shuffle going from off to on therefore
// compares equal, while shuffle going from unreported to off does not.
MediaCardParts parts(const MediaContent& track) {
    return {!track.artist.empty(), track.isFavorited.has_value(), track.shuffleEnabled.has_value(), hasPosition(track)};
}

QString accessibilityValue(const MediaContent& track) {
    return QString::fromStdString(track.title) + QStringLiteral(", ") + QString::fromStdString(track.artist);
}

QString duoTitle(const MediaContent& track) {
    return track.title.empty() ? NimbrelLocalization::text("Now Playing") : QString::fromStdString(track.title);
}

std::vector<MediaTransportSlot> transportRow(const MediaContent& track, double m) {
    MediaTransportSlot shuffle = button("shuffle", "Shuffle", 14, false, HUDActionKind::mediaToggleShuffle(), m);
    // An unreported shuffle state is treated as off for the look, but the slot is also made
    // invisible. It stays in the list, so the row has five slots in either case and play/pause
    // remains the middle one.
    const bool on = track.shuffleEnabled.value_or(false);
    shuffle.visible = track.shuffleEnabled.has_value();
    shuffle.tint = on ? DesignTokens::textPrimary : DesignTokens::textSecondary;
    shuffle.opacity = on ? 1 : 0.78;
    shuffle.accessibleValue = on ? "On" : "Off";
    shuffle.selected = on;
    MediaTransportSlot openPlayer =
        button("laptopcomputer", "Open player", 17, false, HUDActionKind::mediaOpenApp(), m);
    openPlayer.tint = DesignTokens::textSecondary;
    openPlayer.opacity = 0.82;
    return {shuffle, button("backward.fill", "Previous track", 17, false, HUDActionKind::mediaPreviousTrack(), m),
            playPause(track, 25, m),
            button("forward.fill", "Next track", 17, false, HUDActionKind::mediaNextTrack(), m), openPlayer};
}

std::vector<MediaTransportSlot> duoTransport(const MediaContent& track, double m) {
    return {button("backward.fill", "Previous track", 15, false, HUDActionKind::mediaPreviousTrack(), m),
            playPause(track, 21, m),
            button("forward.fill", "Next track", 15, false, HUDActionKind::mediaNextTrack(), m)};
}

// The label tells what a press does and the accessible value tells the present state, so the two
// read as opposites: "Remove from Favorites" with "Favorited".
MediaFavoriteLook favorite(bool isFavorited, const RGBAColor& cardTint) {
    if (isFavorited) return {"heart.fill", "Remove from Favorites", "Favorited", cardTint};
    return {"heart", "Add to Favorites", "Not favorited", DesignTokens::textSecondary};
}

// At 50 s of a 200 s track this gives the clock text of 50 s, a minus sign before that of 150 s,
// and the fraction 0.25. The remaining time is held at 0 once the position passes the duration.
std::optional<MediaPositionRow> positionRow(const MediaContent& track, double positionSeconds, double m) {
    if (!hasPosition(track)) return std::nullopt;
    const double duration = *track.durationSeconds;
    // From one hour on, in either the duration or the position, both labels reserve 44 × m; below
    // that they reserve 23 × m and 32 × m.
    const bool longForm = duration >= hour || positionSeconds >= hour;
    return MediaPositionRow{
        DurationFormatting::clock(positionSeconds),
        QString(QChar(0x2212)) + DurationFormatting::clock(std::max(0.0, duration - positionSeconds)),
        (longForm ? 44 : 23) * m,
        (longForm ? 44 : 32) * m,
        positionSeconds / duration,
    };
}

// The reverse of the fraction in positionRow(): 0.25 of a 200 s track asks for 50 s. Nothing is
// clamped here.
double seekSeconds(double fraction, double durationSeconds) {
    return fraction * durationSeconds;
}

// A default-constructed line means blank, and it is the answer for idle phases, successes and
// completions without a result.
MediaFeedbackLine feedback(const MediaHub::ActionPhase& phase, bool slowActionVisible) {
    using Case = MediaHub::ActionPhase::Case;
    // A running command stays silent until the caller reports it as slow, so a quick one shows no
    // progress line.
    if (phase.phase == Case::inProgress) {
        return slowActionVisible ? MediaFeedbackLine{"", "Updating playback…", true, false} : MediaFeedbackLine{};
    }
    if (phase.phase != Case::completed || !phase.result) return {};
    switch (*phase.result) {
    case MediaActionResult::success:
        return {};
    case MediaActionResult::notRunning:
        return {"pause.circle", "Player is not running", false, true};
    case MediaActionResult::automationDenied:
        return {"lock.shield", "Allow player control", false, true};
    case MediaActionResult::failed:
        return {"exclamationmark.circle", "Couldn’t control the player", false, true};
    }
    // Reached only by a value outside the named results. The switch has no default, which lets
    // compilers warn when a new result is left unhandled.
    return {};
}

MotionAnimation artworkChange(ResolvedMotionBehavior motion) {
    return MotionTokens::forBehavior(artworkFade, motion);
}

MotionAnimation feedbackChange(ResolvedMotionBehavior motion) {
    return MotionTokens::forBehavior(MotionTokens::peek, motion);
}

// A toggle is offered only for a state the track reports, and isOn carries that state. With
// neither reported the list is empty.
std::vector<MediaMenuToggle> contextMenu(const MediaContent& track) {
    std::vector<MediaMenuToggle> toggles;
    if (track.shuffleEnabled) {
        toggles.push_back({"Shuffle", "shuffle", *track.shuffleEnabled, HUDActionKind::mediaToggleShuffle()});
    }
    if (track.isFavorited) {
        toggles.push_back({"Favorite", "heart", *track.isFavorited, HUDActionKind::mediaToggleFavorite()});
    }
    return toggles;
}

}  // namespace nimbrel::MediaCardPresentation
