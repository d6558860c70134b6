#pragma once

#include <initializer_list>
#include <string_view>

namespace nimbrel {

// Whether the desktop sessions that XDG_CURRENT_DESKTOP names (a colon-separated list, "ubuntu:GNOME")
// include one of `names`, each compared whole.
bool currentDesktopsInclude(std::string_view currentDesktops, std::initializer_list<std::string_view> names);

}  // namespace nimbrel
