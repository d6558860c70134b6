#pragma once

namespace nimbrel {

// NetworkManager's name, object, interfaces and numbers that the program's NetworkManager clients use.
inline constexpr const char* networkManagerService = "org.freedesktop.NetworkManager";
inline constexpr const char* networkManagerPath = "/org/freedesktop/NetworkManager";
inline constexpr const char* networkManagerInterface = "org.freedesktop.NetworkManager";
inline constexpr const char* networkManagerDeviceInterface = "org.freedesktop.NetworkManager.Device";
// The permission that turns Wi-Fi on and off; "auth" when it asks for an administrator.
inline constexpr const char* wifiPowerPermission = "org.freedesktop.NetworkManager.enable-disable-wifi";
inline constexpr unsigned networkManagerWiFiDeviceType = 2;

}  // namespace nimbrel
