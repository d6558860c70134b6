#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace nimbrel {

// Plays the program's own short cue sounds, one at a time. Create and use it on the main thread.
class SoundCueClient {
public:
    // The cues the program carries (resources/sounds/<name>.wav, compiled in as ":/sounds/<name>.wav").
    static constexpr std::array<std::string_view, 7> cueNames{"falling-pair", "soft-hum", "bright-bell", "glass-tick",
                                                              "lock",         "unlock",   "welcome"};

    static bool isKnownCue(std::string_view name) {
        return std::find(cueNames.begin(), cueNames.end(), name) != cueNames.end();
    }

    virtual ~SoundCueClient() = default;

    // Starts the cue `name` once, without looping, at `volume` (0 to 1). False, and nothing plays, when
    // there is no cue of that name. Without an output device a known cue is silent, and still true.
    virtual bool play(std::string_view name, double volume) = 0;
    // Stops the cue that is playing, if any.
    virtual void stop() = 0;
};

}  // namespace nimbrel
