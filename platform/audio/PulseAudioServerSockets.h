#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// The local socket an entry of a sound-server address names: "unix:/path" or "/path", either after an
// optional "{machine id}" prefix. Nothing for a network address ("tcp:host:4713") or a relative path.
std::optional<std::filesystem::path> pulseAudioSocketOf(std::string_view address);

// A variable of the environment, or nothing when it is unset or empty.
using SoundServerEnvironment = std::function<std::optional<std::string>(const char* name)>;
// The process's own environment.
std::optional<std::string> processSoundServerEnvironment(const char* name);

// The local sockets a connection to `server` may reach, in the library's order: each local entry of the
// address list `server` (entries apart by white space), or, without one, of $PULSE_SERVER; without
// either, the user's own server at $PULSE_RUNTIME_PATH/native or $XDG_RUNTIME_DIR/pulse/native. Empty
// when none is local.
std::vector<std::filesystem::path> pulseAudioServerSockets(const std::optional<std::string>& server,
                                                           const SoundServerEnvironment& environment);

}  // namespace nimbrel
