#pragma once

#include <memory>
#include <utility>

#include "app/services/FeedbackSoundPlaying.h"
#include "core/concurrency/ThreadAffinity.h"

namespace nimbrel {

// The lock and unlock sounds of the lock-screen widget, which follow their setting (off until the
// settings say otherwise), and the welcome sound, which plays whatever the setting says. Main thread only.
class FeedbackSoundService {
public:
    explicit FeedbackSoundService(std::shared_ptr<FeedbackSoundPlaying> player) : player_(std::move(player)) {}

    bool isEnabled() const { return isEnabled_; }
    // Turning the sounds off stops the one that plays.
    void setEnabled(bool enabled);

    // Plays the cue when the sounds are on, the one playing stopped first.
    void play(FeedbackSoundCue cue);
    void playWelcome();
    // Stops the cue that plays, whatever the setting says.
    void silence();

private:
    std::shared_ptr<FeedbackSoundPlaying> player_;
    bool isEnabled_ = false;
    ThreadAffinity affinity_{"FeedbackSoundService"};
};

}  // namespace nimbrel
