#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/events/MediaAction.h"
#include "core/time/Duration.h"

namespace nimbrel {

// What the action dispatcher asks of the components that own the island's actions. Each component
// implements its interface and the wiring hands it to the dispatcher, which holds it weakly. All of
// them are used on the main thread.

// The countdown timer source.
class TimerActionTarget {
public:
    virtual ~TimerActionTarget() = default;
    virtual void startTimer(Duration total) = 0;
    virtual void pauseTimer() = 0;
    virtual void resumeTimer() = 0;
    virtual void cancelTimer() = 0;
    virtual void extendTimer(Duration amount) = 0;
};

// The media source.
class MediaActionTarget {
public:
    virtual ~MediaActionTarget() = default;
    // Starts the command on the current player; its outcome shows on the media hub.
    virtual void perform(const MediaAction& action) = 0;
    virtual void toggleFavorite() = 0;
    // The shuffle state of the track the media hub shows: nothing when it shows none or the player
    // has not reported it.
    virtual std::optional<bool> shuffleEnabled() const = 0;
};

// The volume source and its audio output client.
class VolumeActionTarget {
public:
    virtual ~VolumeActionTarget() = default;
    // The source is running.
    virtual bool isEnabled() const = 0;
    // Whether the last output device state seen is available; nothing before any state was seen.
    virtual std::optional<bool> lastOutputIsAvailable() const = 0;
    // The client limits the level to 0...1.
    virtual void setVolume(double level) = 0;
    virtual void toggleMute() = 0;
};

// The system-control service behind the System page.
class SystemControlsTarget {
public:
    virtual ~SystemControlsTarget() = default;
    virtual bool isStarted() const = 0;
    virtual std::uint64_t lifecycleGeneration() const = 0;
    // Re-read and publish the audio outputs (or the Wi-Fi power state); `done` runs on the main thread
    // when the refresh has finished, whatever its outcome.
    virtual void refreshAudio(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                              std::function<void()> done) = 0;
    virtual void refreshWiFi(std::uint64_t lifecycleGeneration, bool showLoading, bool preserveOperationFailure,
                             std::function<void()> done) = 0;
};

}  // namespace nimbrel
