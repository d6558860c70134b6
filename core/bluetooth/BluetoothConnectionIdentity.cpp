/*
 * Turns the raw facts of a signal into prefixed match keys and picks one of them as its name. Text
 * is trimmed first, and blank parts add no key. The prefix keeps the kinds of key apart and also
 * marks which are stable, so device() can tell a provisional identity from the keys alone. When
 * nothing usable remains, a fixed anonymous session key stands in, which keeps the key set from
 * being empty.
 */
#include "core/bluetooth/BluetoothConnectionIdentity.h"

#include <algorithm>

#include "core/bluetooth/BluetoothDeviceText.h"
#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {
namespace {

constexpr std::string_view sessionPrefix = "session:";

BluetoothConnectionIdentity single(std::string key, bool isProvisional) {
    return {.keys = {key}, .semanticIdentity = key, .isProvisional = isProvisional};
}

}  // namespace

std::optional<std::string> BluetoothConnectionIdentity::normalizedOpaqueToken(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string trimmed(trimmingWhitespace(*text));
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

BluetoothConnectionIdentity BluetoothConnectionIdentity::provisional(std::string_view sessionToken) {
    std::string token(trimmingWhitespace(sessionToken));
    if (token.empty()) {
        token = "anonymous-device";
    }
    return single(std::string(sessionPrefix) + token, true);
}

// Collects up to one address key, up to one session key and one key per distinct non-blank output.
// For example, " AA-BB-CC-DD-EE-FF " with token "7" gives "address:aa:bb:cc:dd:ee:ff" and
// "session:7", and the address key becomes the name.
BluetoothConnectionIdentity BluetoothConnectionIdentity::device(const std::optional<std::string>& address,
                                                                const std::optional<std::string>& sessionToken,
                                                                const std::set<std::string>& correlatedRouteUIDs) {
    std::set<std::string> keys;
    if (const auto token = normalizedOpaqueToken(address)) {
        const std::string normalized = normalizedAddressText(*token);
        if (!normalized.empty()) {
            keys.insert("address:" + normalized);
        }
    }
    if (const auto token = normalizedOpaqueToken(sessionToken)) {
        keys.insert(std::string(sessionPrefix) + *token);
    }
    for (const std::string& uid : correlatedRouteUIDs) {
        const std::string trimmed(trimmingWhitespace(uid));
        if (!trimmed.empty()) {
            keys.insert("uid:" + trimmed);
        }
    }
    // Signals without any identifier all get this same key, so the gate treats them as one
    // connection.
    if (keys.empty()) {
        return provisional("anonymous-device");
    }
    // The set is ordered, so the first stable key is the smallest.
    const auto stable =
        std::find_if(keys.begin(), keys.end(), [](const std::string& key) { return !key.starts_with(sessionPrefix); });
    const bool isProvisional = stable == keys.end();
    // The name must be copied out before the next statement moves the set it points into.
    std::string semantic = isProvisional ? *keys.begin() : *stable;
    return {.keys = std::move(keys), .semanticIdentity = std::move(semantic), .isProvisional = isProvisional};
}

BluetoothConnectionIdentity BluetoothConnectionIdentity::route(std::string_view uid) {
    const std::string trimmed(trimmingWhitespace(uid));
    // The anonymous route key differs from the anonymous device key, so the two kinds of signal do
    // not match each other.
    if (trimmed.empty()) {
        return single(std::string(sessionPrefix) + "anonymous-route", true);
    }
    return single("uid:" + trimmed, false);
}

}  // namespace nimbrel
