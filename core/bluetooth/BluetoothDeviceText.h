#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace nimbrel {

// The text rules by which device names, route names and addresses are compared. Names come from remote
// peers: every rule takes any bytes and stays plain text.

// A name reduced for comparison: folded for case and diacritics without regard to the user's locale, every
// character that is not a letter or a digit dropped, lower-cased. "AirPods Pro (2)" gives "airpodspro2";
// absent or malformed text gives "".
std::string nameKey(std::optional<std::string_view> name);

// "-" replaced by ":", trimmed of white space and line breaks, lower-cased.
std::string normalizedAddressText(std::string_view address);

// The system symbol that depicts a device of this name and Bluetooth minor class (5 loudspeaker and
// 7 portable audio are speakers).
std::string symbolName(std::string_view deviceName, std::optional<std::uint32_t> minorClass);

// "address:" + the normalized address and "name:" + the name key, each when not empty: the keys by which
// a replay of a device connected at a quiet baseline is recognised.
std::set<std::string> baselineMatchKeys(const std::optional<std::string>& address,
                                        const std::optional<std::string>& name);

// True when the device has no usable name yet but an address to ask it by.
bool shouldRequestRemoteName(const std::optional<std::string>& name, const std::optional<std::string>& address);

}  // namespace nimbrel
