/*
 * Works out which local socket files a sound-server connection could use, from an address list or,
 * failing that, from the environment handed in as a function. An address list that is given
 * settles the matter: even when none of its entries is local, the runtime folders are not tried.
 * Every candidate passes through pulseAudioSocketOf, so the results are absolute, normalized
 * paths.
 */
#include "platform/audio/PulseAudioServerSockets.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace nimbrel {

std::optional<std::filesystem::path> pulseAudioSocketOf(std::string_view address) {
    if (address.starts_with('{')) {
        const std::size_t end = address.find('}');
        if (end == std::string_view::npos) return std::nullopt;
        address.remove_prefix(end + 1);
    }
    // "{id}unix:/run/pulse/native" has lost "{id}" by now, loses "unix:" here and gives
    // /run/pulse/native; "tcp:host:4713" fails the slash test below.
    if (address.starts_with("unix:")) address.remove_prefix(5);
    if (!address.starts_with('/')) return std::nullopt;
    return std::filesystem::path(address).lexically_normal();
}

std::optional<std::string> processSoundServerEnvironment(const char* name) {
    const char* const value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::vector<std::filesystem::path> pulseAudioServerSockets(const std::optional<std::string>& server,
                                                           const SoundServerEnvironment& environment) {
    std::vector<std::filesystem::path> sockets;
    const std::optional<std::string> addresses = server ? server : environment("PULSE_SERVER");
    if (addresses) {
        std::istringstream entries(*addresses);
        std::string entry;
        while (entries >> entry) {
            const auto socket = pulseAudioSocketOf(entry);
            // Paths are compared after normalization: "/run//a" and "unix:/run/a" give one entry,
            // at the place of the first.
            if (socket && std::ranges::find(sockets, *socket) == sockets.end()) sockets.push_back(*socket);
        }
        return sockets;
    }
    if (const auto runtime = environment("PULSE_RUNTIME_PATH")) {
        if (const auto socket = pulseAudioSocketOf(*runtime + "/native")) sockets.push_back(*socket);
    } else if (const auto userRuntime = environment("XDG_RUNTIME_DIR")) {
        if (const auto socket = pulseAudioSocketOf(*userRuntime + "/pulse/native")) sockets.push_back(*socket);
    }
    return sockets;
}

}  // namespace nimbrel
