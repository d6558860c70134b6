#pragma once

namespace nimbrel {

// The short sounds of the lock-screen widget and of the first-run welcome.
enum class FeedbackSoundCue { lock, unlock, welcome };

// What the feedback-sound service plays through: one cue at a time.
class FeedbackSoundPlaying {
public:
    virtual ~FeedbackSoundPlaying() = default;

    virtual void play(FeedbackSoundCue cue) = 0;
    virtual void stop() = 0;
};

}  // namespace nimbrel
