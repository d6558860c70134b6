#pragma once

#include <optional>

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
    // The media hub: the now-playing content, the current track's artwork and whether it is loading.
    std::optional<MediaContent> media{};
    QImage artwork{};
    bool isArtworkLoading = false;
    // The preferences model's sound.showPercentage and battery.hidePercentage; both false without a model.
    bool showSoundPercentage = false;
    bool hideBatteryPercentage = false;
};

}  // namespace nimbrel
