#pragma once

#include <QAudioDevice>
#include <QSoundEffect>

#include "platform/cues/MultimediaPlayers.h"

namespace nimbrel {

// A cue sound through Qt Multimedia's sound effect, on one output device.
class QtSoundEffectPlayer final : public SoundEffectPlayer {
public:
    explicit QtSoundEffectPlayer(const QAudioDevice& device) : effect_(device) {}

    void play(const QUrl& source, float volume) override;
    void stop() override { effect_.stop(); }

private:
    QSoundEffect effect_;
};

}  // namespace nimbrel
