/*
 * Maps an action kind to a button's title and symbol name through two switches over its case. The
 * titles for starting and extending a timer also read the action's duration; the other results
 * depend on the case alone. A new kind of action needs an entry in both switches. Neither has a
 * default label, so a compiler that checks enum switches can point out a case left out.
 */
#include "app/expanded/ActionPresentation.h"

#include <cstdint>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "core/events/HUDActionKind.h"

namespace nimbrel::ActionPresentation {
namespace {

using Case = HUDActionKind::Case;
using NimbrelLocalization::text;

// The whole minutes of a timer action's duration, counted from its full attosecond count.
std::int64_t wholeMinutes(const HUDActionKind& kind) {
    // Worked out in 128 bits because a minute is 6 x 10^19 attoseconds, beyond the 9.2 x 10^18 or
    // so that a signed 64-bit number holds.
    constexpr Int128 attosecondsPerMinute = Int128(60) * Duration::attosecondsPerSecond;
    // An action without a duration counts as 0 minutes. The division drops the fraction, so 90
    // seconds give 1 and 59 give 0, and the result is narrowed only after it.
    return static_cast<std::int64_t>(kind.duration().value_or(Duration::zero()).attoseconds() / attosecondsPerMinute);
}

}  // namespace

QString title(const HUDActionKind& kind) {
    switch (kind.kind()) {
    case Case::timerStart:
        return localizedFormat("%d min", wholeMinutes(kind));
    case Case::timerExtend:
        // Only the unit is looked up as text here; the number is put before it in plain digits,
        // without the locale's grouping.
        return QString::number(wholeMinutes(kind)) + u' ' + text("min");
    case Case::mediaSeek:
        return text("Playback position");
    case Case::volumeSet:
        return text("Volume");
    case Case::joinMeeting:
        return text("Join");
    case Case::completeTask:
        return text("Complete");
    case Case::dismiss:
        return text("Dismiss");
    case Case::openSettings:
        return text("Settings");
    case Case::openUpdates:
        return text("Updates");
    case Case::timerPause:
        return text("Pause");
    case Case::timerResume:
        return text("Resume");
    case Case::timerCancel:
        return text("Cancel");
    case Case::mediaPlayPause:
        // The action says nothing of whether something is playing, so the title is the same in
        // both states.
        return text("Play");
    case Case::mediaNextTrack:
        return text("Next track");
    case Case::mediaPreviousTrack:
        return text("Previous track");
    case Case::mediaOpenApp:
        return text("Open player");
    case Case::mediaToggleShuffle:
        return text("Shuffle");
    case Case::mediaToggleFavorite:
        return text("Favorite");
    case Case::volumeToggleMute:
        return text("Mute");
    case Case::openTasks:
        return text("Open Tasks");
    case Case::openCalendar:
        return text("Open Calendar");
    }
    // Reached when the value matches none of the cases; symbol() falls back to the dismiss entry
    // as well, so title and picture still belong together.
    return text("Dismiss");
}

// The names are lookup keys and not text to show, so they are not localized and have to match the
// catalogue letter for letter.
QString symbol(const HUDActionKind& kind) {
    switch (kind.kind()) {
    case Case::timerStart:
        return "timer";
    case Case::timerExtend:
        return "plus";
    case Case::mediaSeek:
        return "timeline.selection";
    case Case::volumeSet:
        return "speaker.wave.2.fill";
    case Case::joinMeeting:
        return "video.fill";
    case Case::completeTask:
        return "checkmark";
    case Case::dismiss:
        return "xmark";
    case Case::openSettings:
        return "gearshape";
    case Case::openUpdates:
        return "arrow.down.circle";
    case Case::timerPause:
        return "pause.fill";
    case Case::timerResume:
        return "play.fill";
    case Case::timerCancel:
        return "stop.fill";
    case Case::mediaPlayPause:
        return "playpause.fill";
    case Case::mediaNextTrack:
        return "forward.fill";
    case Case::mediaPreviousTrack:
        return "backward.fill";
    case Case::mediaOpenApp:
        return "arrow.up.forward.app";
    case Case::mediaToggleShuffle:
        return "shuffle";
    case Case::mediaToggleFavorite:
        return "heart";
    case Case::volumeToggleMute:
        return "speaker.slash.fill";
    case Case::openTasks:
        return "checklist";
    case Case::openCalendar:
        return "calendar";
    }
    // Keeps the result from being empty for a value outside the cases.
    return "xmark";
}

}  // namespace nimbrel::ActionPresentation
