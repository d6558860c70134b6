/*
 * Compares the list's entries one by one with the wanted names, stopping at the first match.
 */
#include "core/settings/CurrentDesktops.h"

#include <algorithm>

namespace nimbrel {

bool currentDesktopsInclude(std::string_view currentDesktops, std::initializer_list<std::string_view> names) {
    while (!currentDesktops.empty()) {
        const std::size_t end = currentDesktops.find(':');
        if (std::ranges::find(names, currentDesktops.substr(0, end)) != names.end()) return true;
        // Adding 1 to npos would wrap to 0, remove nothing and loop forever.
        currentDesktops.remove_prefix(end == std::string_view::npos ? currentDesktops.size() : end + 1);
    }
    return false;
}

}  // namespace nimbrel
