#pragma once

#include <string_view>

#include "platform/ClientChooser.h"
#include "platform/audio/AudioOutputClient.h"

namespace nimbrel {

// The audio output is chosen by the kind of run, never by asking the server at start. A desktop run
// takes the sound server's ("PulseAudio", which PipeWire also serves) over the program's one
// sound-server connection, also while no server answers: the output then reads as unavailable
// ("unavailable" in the report) until the server comes. A run on the simulated system takes the
// simulated client ("simulated").
template <>
struct ClientChooser<AudioOutputClient> {
    static constexpr std::string_view facility = "audio output";

    static ClientChoice<AudioOutputClient> choose(ClientSet& clients);
};

}  // namespace nimbrel
