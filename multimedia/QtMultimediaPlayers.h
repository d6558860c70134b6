#pragma once

#include "platform/cues/MultimediaPlayers.h"

namespace nimbrel {

// The module's players, on Qt Multimedia.
class QtMultimediaPlayers final : public MultimediaPlayers {
public:
    bool hasAudioOutput() const override;
    std::unique_ptr<SoundEffectPlayer> makeSoundEffectPlayer() override;
    std::unique_ptr<VideoFramePlayer> makeVideoFramePlayer() override;
};

}  // namespace nimbrel

// The module's factory: the one set of players, made at the first call.
extern "C" nimbrel::MultimediaPlayers* nimbrel_multimedia_players();
