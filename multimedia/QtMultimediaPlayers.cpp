/*
 * Builds the sound and video players on Qt Multimedia for callers that know only the
 * MultimediaPlayers interface; the caller owns each player it gets.
 */
#include "multimedia/QtMultimediaPlayers.h"

#include <QMediaDevices>

#include "multimedia/QtSoundEffectPlayer.h"
#include "multimedia/QtVideoFramePlayer.h"

namespace nimbrel {

bool QtMultimediaPlayers::hasAudioOutput() const {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

std::unique_ptr<SoundEffectPlayer> QtMultimediaPlayers::makeSoundEffectPlayer() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // With no output device the caller gets null and must check for it before playing.
    if (device.isNull()) return nullptr;
    return std::make_unique<QtSoundEffectPlayer>(device);
}

std::unique_ptr<VideoFramePlayer> QtMultimediaPlayers::makeVideoFramePlayer() {
    return std::make_unique<QtVideoFramePlayer>();
}

}  // namespace nimbrel

nimbrel::MultimediaPlayers* nimbrel_multimedia_players() {
    static nimbrel::QtMultimediaPlayers players;
    return &players;
}
