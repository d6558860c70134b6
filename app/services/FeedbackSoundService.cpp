/*
 * Forwards feedback cues to the shared player and keeps the on/off setting, which gates only play;
 * playWelcome and silence ignore it.
 */
#include "app/services/FeedbackSoundService.h"

namespace nimbrel {

void FeedbackSoundService::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_ = enabled;
    if (!enabled) {
        player_->stop();
    }
}

void FeedbackSoundService::play(FeedbackSoundCue cue) {
    affinity_.check();
    if (!isEnabled_) {
        return;
    }
    // Stopped here too, so the order holds for whichever FeedbackSoundPlaying was passed in.
    player_->stop();
    player_->play(cue);
}

void FeedbackSoundService::playWelcome() {
    affinity_.check();
    player_->stop();
    player_->play(FeedbackSoundCue::welcome);
}

void FeedbackSoundService::silence() {
    affinity_.check();
    player_->stop();
}

}  // namespace nimbrel
