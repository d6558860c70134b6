/*
 * Turns a cue into one state update; the name is checked first, so an unknown cue returns false
 * with nothing recorded.
 */
#include "platform/simulated/SimulatedSoundCueClient.h"

#include <string>

namespace nimbrel {

bool SimulatedSoundCueClient::play(std::string_view name, double) {
    if (!isKnownCue(name)) {
        return false;
    }
    system_.update([&name](SimulatedSystemState& state) {
        state.sounds.lastCue = std::string(name);
        ++state.sounds.playCount;
    });
    return true;
}

}  // namespace nimbrel
