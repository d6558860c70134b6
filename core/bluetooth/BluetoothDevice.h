#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbrel {

// One Bluetooth device object as the Bluetooth client reports it. The client gives each device object
// a session token from a serial that is never reused while the program runs, so a device object that
// goes away and comes back is a new object with a new token.
struct BluetoothDevice {
    std::uint64_t sessionToken = 0;
    // As the service writes it (usually "AA:BB:CC:DD:EE:FF"); absent when unknown.
    std::optional<std::string> address{};
    // The name the device gave; absent until it is known.
    std::optional<std::string> name{};
    // The name the computer knows it by, which the user may have changed and the sound server names its
    // output after; absent when the service gives none.
    std::optional<std::string> alias{};
    // The major and minor parts of its class of device.
    std::uint32_t majorClass = 0;
    std::optional<std::uint32_t> minorClass{};
    bool isConnected = false;

    bool operator==(const BluetoothDevice&) const = default;

    // The device's name as the person knows it everywhere on the desktop: the alias when there is one,
    // else the name the device gave.
    const std::optional<std::string>& displayName() const { return alias ? alias : name; }
};

// The key of a device in the source's tables: the normalized address, else "name-" + the name key of
// its display name (of "bluetooth-audio" without one).
std::string normalizedAddress(const BluetoothDevice& device);

// The same hardware: equal non-empty normalized addresses, else the same device object.
bool samePhysicalPeer(const BluetoothDevice& lhs, const BluetoothDevice& rhs);

}  // namespace nimbrel
