#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/cues/SoundCueClient.h"

namespace nimbrel {

// The cues play through Qt Multimedia unless the run is simulated (without an output device they are
// silent, and the backend's name says so at the time of each report); a simulated run records them in
// the simulated system.
template <>
struct ClientChooser<SoundCueClient> {
    static constexpr std::string_view facility = "sounds";
    static ClientChoice<SoundCueClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
