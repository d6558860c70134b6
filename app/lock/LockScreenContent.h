#pragma once

#include <optional>
#include <variant>

#include <QImage>

#include "core/appearance/RGBAColor.h"
#include "core/events/CalendarContent.h"
#include "core/events/MediaContent.h"
#include "core/lock/LockAudioOutput.h"
#include "core/lock/LockContentRules.h"
#include "core/lock/LockWidgetLayout.h"
#include "core/time/WallInstant.h"

namespace nimbrel {

// The track the lock card shows, as it was when the card last looked: the hub's payload with the play
// position of that moment, the card's own copy of the cover art, the colour sampled from it and the
// audio output playing it.
struct LockMediaSnapshot {
    MediaContent content{};
    std::optional<QImage> artwork{};
    WallInstant capturedAt{};
    std::optional<RGBAColor> accent{};
    std::optional<LockAudioOutput> output{};

    // The position the card shows at `at`.
    double position(WallInstant at) const { return LockContentRules::positionAt(content, capturedAt, at); }
    // Images compare by identity: the copy is made once per track and image.
    bool operator==(const LockMediaSnapshot& other) const;
};

// The one thing the card shows: a track, the countdown timer or the next event.
using LockScreenContent = std::variant<LockMediaSnapshot, LockTimerSnapshot, CalendarContent>;

// The layout's kind of a card's content; empty without content.
LockWidgetLayout::ContentKind contentKind(const std::optional<LockScreenContent>& content);
// "media", "timer", "calendar" or "empty", for the log.
const char* contentKindName(const std::optional<LockScreenContent>& content);

}  // namespace nimbrel
