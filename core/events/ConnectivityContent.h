#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace nimbrel {

// Network reachability and the interface in use.
struct ConnectivityContent {
    enum class InterfaceClass {
        wifi,
        wired,
        cellular,
        other,
        none,
    };

    bool isOnline = false;
    InterfaceClass interface = InterfaceClass::none;
    bool isExpensive = false;
    bool isConstrained = false;

    bool operator==(const ConnectivityContent&) const = default;
};

inline constexpr std::array<ConnectivityContent::InterfaceClass, 5> allInterfaceClasses{
    ConnectivityContent::InterfaceClass::wifi,     ConnectivityContent::InterfaceClass::wired,
    ConnectivityContent::InterfaceClass::cellular, ConnectivityContent::InterfaceClass::other,
    ConnectivityContent::InterfaceClass::none,
};

// The raw text, equal to the case name.
std::string_view rawValue(ConnectivityContent::InterfaceClass interfaceClass);
// Exactly one of the raw texts, letter case mattering; nothing otherwise.
std::optional<ConnectivityContent::InterfaceClass> interfaceClassFromRawValue(std::string_view text);

}  // namespace nimbrel
