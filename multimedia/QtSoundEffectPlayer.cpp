/*
 * Plays one sound per call through a single effect, whose source each call replaces.
 */
#include "multimedia/QtSoundEffectPlayer.h"

namespace nimbrel {

void QtSoundEffectPlayer::play(const QUrl& source, float volume) {
    effect_.setSource(source);
    effect_.setLoopCount(1);
    effect_.setVolume(volume);
    effect_.play();
}

}  // namespace nimbrel
