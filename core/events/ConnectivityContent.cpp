/*
 * Maps interface classes to raw texts with a switch, and texts back with a lookup over
 * allInterfaceClasses.
 */
#include "core/events/ConnectivityContent.h"

#include "core/events/RawValueCoding.h"

namespace nimbrel {

std::string_view rawValue(ConnectivityContent::InterfaceClass interfaceClass) {
    using InterfaceClass = ConnectivityContent::InterfaceClass;
    switch (interfaceClass) {
    case InterfaceClass::wifi:
        return "wifi";
    case InterfaceClass::wired:
        return "wired";
    case InterfaceClass::cellular:
        return "cellular";
    case InterfaceClass::other:
        return "other";
    case InterfaceClass::none:
        return "none";
    }
    return {};
}

std::optional<ConnectivityContent::InterfaceClass> interfaceClassFromRawValue(std::string_view text) {
    // An unknown text gives an empty optional, which is different from InterfaceClass::none, the
    // match for "none".
    return caseWithRawValue(allInterfaceClasses, text);
}

}  // namespace nimbrel
