#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/design/MotionAnimation.h"
#include "app/design/ResolvedMotionBehavior.h"
#include "app/expanded/ModuleVariant.h"
#include "app/sources/MediaHub.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/HUDActionKind.h"
#include "core/events/MediaContent.h"

namespace nimbrel {

// The two styles of the media card: on its own, or narrow beside the calendar.
enum class MediaCardStyle { standard, duo };

// The card's three layouts.
enum class MediaCardLayout { row, full, duo };

// One circular transport button (or, invisible, the place of one). Texts are English keys.
struct MediaTransportSlot {
    std::string symbol{};
    std::string label{};
    double symbolSize = 0;
    double diameter = 0;
    RGBAColor tint{};
    double opacity = 1;
    // The shuffle button's "On" or "Off"; empty for the others.
    std::string accessibleValue{};
    bool selected = false;
    HUDActionKind command = HUDActionKind::mediaPlayPause();
    // An invisible placeholder keeps the others in place when the player reports no shuffle state.
    bool visible = true;
};

// The position row: the two time labels, their least widths and the bar's fraction.
struct MediaPositionRow {
    QString elapsed;
    QString remaining;
    double elapsedMinimumWidth = 0;
    double remainingMinimumWidth = 0;
    double fraction = 0;
};

// The command feedback line; blank when `message` is empty.
struct MediaFeedbackLine {
    std::string symbol{};
    std::string message{};
    bool showsProgress = false;
    bool isError = false;
    bool operator==(const MediaFeedbackLine&) const = default;
};

// The heart of the full layout's title line.
struct MediaFavoriteLook {
    std::string symbol{};
    std::string label{};
    std::string accessibleValue{};
    RGBAColor tint{};
};

// One toggle of the card's context menu.
struct MediaMenuToggle {
    std::string label{};
    std::string symbol{};
    bool isOn = false;
    HUDActionKind command = HUDActionKind::mediaToggleShuffle();
};

// The parts a layout is built of for a track: a new report that keeps them is shown by the parts
// already there (titles, symbols, position and artwork change in place and can animate); one that
// changes them builds the layout anew.
struct MediaCardParts {
    bool hasArtist = false;
    bool favoriteKnown = false;
    bool shuffleKnown = false;
    bool hasPosition = false;
    bool operator==(const MediaCardParts&) const = default;
};

// What the media card shows, as plain decisions over the track, the hub's values and the media scale m.
namespace MediaCardPresentation {

MediaCardLayout layout(ModuleVariant variant, MediaCardStyle style);
// The hub's track when it has one, else the one the card was given.
const MediaContent& shownTrack(const std::optional<MediaContent>& hubContent, const MediaContent& given);
// The artwork's sampled colour when there is one, else the appearance's accent.
RGBAColor tint(const std::optional<RGBAColor>& artworkAccent, const RGBAColor& appearanceAccent);
bool isPlaying(const MediaContent& track);
// The track has a positive duration, so the card shows its position.
bool hasPosition(const MediaContent& track);
MediaCardParts parts(const MediaContent& track);
// "title, artist" for assistive technologies.
QString accessibilityValue(const MediaContent& track);
// The duo layout's title: "Now Playing" (localized) for an empty one.
QString duoTitle(const MediaContent& track);

// Shuffle, previous, play/pause, next and open player.
std::vector<MediaTransportSlot> transportRow(const MediaContent& track, double m);
// Previous, play/pause and next of the duo layout.
std::vector<MediaTransportSlot> duoTransport(const MediaContent& track, double m);
MediaFavoriteLook favorite(bool isFavorited, const RGBAColor& cardTint);
// None without a positive duration.
std::optional<MediaPositionRow> positionRow(const MediaContent& track, double positionSeconds, double m);
// The seek a committed fraction of the track asks for.
double seekSeconds(double fraction, double durationSeconds);
MediaFeedbackLine feedback(const MediaHub::ActionPhase& phase, bool slowActionVisible);
// How a new track's artwork arrives: an ease-out of 0.24 s at full motion, the reduced fade, or at once.
MotionAnimation artworkChange(ResolvedMotionBehavior motion);
// How the feedback line changes to another: the peek spring at full motion, the reduced fade, or at once.
MotionAnimation feedbackChange(ResolvedMotionBehavior motion);
// The shuffle and favourite toggles the track reports a state for, in this order.
std::vector<MediaMenuToggle> contextMenu(const MediaContent& track);

}  // namespace MediaCardPresentation
}  // namespace nimbrel
