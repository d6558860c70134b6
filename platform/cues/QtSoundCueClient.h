#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/cues/MultimediaModule.h"
#include "platform/cues/SoundCueClient.h"

namespace nimbrel {

// Plays the compiled-in cues through Qt Multimedia, in the multimedia module that the first cue opens,
// on the default audio output of the moment. With no output device a cue is silent: that is logged once
// for each stretch without a device, and the backend name says so; without the module every cue is
// silent. Main thread only.
class QtSoundCueClient final : public SoundCueClient {
public:
    static constexpr const char* name = "QtMultimedia";

    explicit QtSoundCueClient(MultimediaPlayersSource players = &MultimediaModule::players);
    ~QtSoundCueClient() override;
    QtSoundCueClient(const QtSoundCueClient&) = delete;
    QtSoundCueClient& operator=(const QtSoundCueClient&) = delete;

    bool play(std::string_view cue, double volume) override;
    void stop() override;
    // The backend's name for the diagnostics report, with a note while the cues are silent.
    std::string backendName() const;

private:
    MultimediaPlayersSource players_;
    // The cue that plays or played last; replaced by each play, so it follows the default output.
    std::unique_ptr<SoundEffectPlayer> current_;
    bool silenceReported_ = false;
};

}  // namespace nimbrel
