#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "core/events/MediaContent.h"
#include "core/time/Duration.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

// What a peek's wings read besides the event, gathered in one place (PeekCardGathering).
struct PeekWingInputs {
    // The timer hub: its snapshot's phase and the time left.
    TimerSnapshot::Phase timerPhase = TimerSnapshot::Phase::idle;
    std::optional<Duration> timerRemaining{};
    // The media hub: the now-playing content, the artwork with the key of the track it belongs to (an
    // earlier track's while the next one's loads) and whether the current track's is loading.
    std::optional<MediaContent> media{};
    QImage artwork{};
    std::optional<std::string> artworkTrackKey{};
    bool isArtworkLoading = false;
    // The preferences model's sound.showPercentage and battery.hidePercentage; both false without a model.
    bool showSoundPercentage = false;
    bool hideBatteryPercentage = false;
};

}  // namespace nimbrel
