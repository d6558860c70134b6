#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AudioOutputClient.h"
#include "platform/ClientChooser.h"

namespace nimbrel {

// The audio output is the sound server's ("PulseAudio", which PipeWire also serves) when the server
// accepts a connection within `timeout` (asked once, at start), else the simulated system's. A run on
// the simulated system takes the simulated client without asking. `server` is as for
// PulseAudioOutputClient.
template <>
struct ClientChooser<AudioOutputClient> {
    static constexpr std::string_view facility = "audio output";
    static constexpr const char* soundServerName = "PulseAudio";

    static ClientChoice<AudioOutputClient> choose(ClientSet& clients, std::optional<std::string> server = std::nullopt,
                                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
};

}  // namespace nimbrel
