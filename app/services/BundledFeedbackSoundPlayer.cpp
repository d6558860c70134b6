#include "app/services/BundledFeedbackSoundPlayer.h"

#include <algorithm>

namespace nimbrel {

namespace {

struct FeedbackCueSounds {
    FeedbackSoundCue cue;
    std::string_view sound;
    std::string_view fallback;
};

// Each cue's own sound and, for a program without it, the alert cue in its place.
constexpr std::array<FeedbackCueSounds, 3> feedbackCueSounds{{
    {FeedbackSoundCue::lock, "lock", "glass-tick"},
    {FeedbackSoundCue::unlock, "unlock", "glass-tick"},
    {FeedbackSoundCue::welcome, "welcome", "bright-bell"},
}};

const FeedbackCueSounds& feedbackCueEntry(FeedbackSoundCue cue) {
    return *std::find_if(feedbackCueSounds.begin(), feedbackCueSounds.end(),
                         [cue](const FeedbackCueSounds& row) { return row.cue == cue; });
}

}  // namespace

std::string_view BundledFeedbackSoundPlayer::soundName(FeedbackSoundCue cue) {
    return feedbackCueEntry(cue).sound;
}

std::string_view BundledFeedbackSoundPlayer::fallbackSoundName(FeedbackSoundCue cue) {
    return feedbackCueEntry(cue).fallback;
}

void BundledFeedbackSoundPlayer::play(FeedbackSoundCue cue) {
    affinity_.check();
    if (currentSound_) {
        cues_.stop();
    }
    for (const std::string_view sound : {soundName(cue), fallbackSoundName(cue)}) {
        if (cues_.play(sound, volume)) {
            currentSound_ = std::string(sound);
            return;
        }
    }
}

void BundledFeedbackSoundPlayer::stop() {
    affinity_.check();
    // The cue client is shared with the alert cues: only a sound of ours is stopped.
    if (currentSound_) {
        cues_.stop();
        currentSound_.reset();
    }
}

}  // namespace nimbrel
