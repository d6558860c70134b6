#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace nimbrel {

// The match keys and the name of one connection signal. Keys are "address:" + a lower-case hardware
// address, "uid:" + an audio output's identifier (both stable) or "session:" + a token naming one device
// object (provisional). The gate merges signals that share a key.
struct BluetoothConnectionIdentity {
    // Never empty.
    std::set<std::string> keys;
    // The key that names the connection in events; one of `keys`.
    std::string semanticIdentity;
    // True when only a session key is known.
    bool isProvisional = false;

    // The text trimmed of white space and line breaks; nothing when absent or blank.
    static std::optional<std::string> normalizedOpaqueToken(const std::optional<std::string>& text);
    // The single session key of the trimmed token, "anonymous-device" when it is blank.
    static BluetoothConnectionIdentity provisional(std::string_view sessionToken);
    // A signal about one device object: its address, the token of the object and the audio outputs that
    // belong to it. The smallest stable key names it; without one, the session key.
    static BluetoothConnectionIdentity device(const std::optional<std::string>& address,
                                              const std::optional<std::string>& sessionToken,
                                              const std::set<std::string>& correlatedRouteUIDs);
    // A signal about an audio output alone; "session:anonymous-route" when the identifier is blank.
    static BluetoothConnectionIdentity route(std::string_view uid);

    bool operator==(const BluetoothConnectionIdentity&) const = default;
};

}  // namespace nimbrel
