#pragma once

namespace nimbrel {

// The standard interface through which a D-Bus object's properties are read, set and watched.
inline constexpr char dbusPropertiesInterface[] = "org.freedesktop.DBus.Properties";

}  // namespace nimbrel
