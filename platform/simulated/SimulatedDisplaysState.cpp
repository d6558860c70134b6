/*
 * Looks a screen up among the simulated housings in list order, so an earlier entry hides later
 * ones for the same screen.
 */
#include "platform/simulated/SimulatedDisplaysState.h"

#include <algorithm>

namespace nimbrel {

std::optional<DisplayNotch> SimulatedDisplaysState::notchFor(const std::string& screenName,
                                                             std::size_t screenIndex) const {
    // The alternative held decides the comparison: an entry holding 0 matches place 0 whatever
    // that screen is called, and an entry holding a name ignores the place.
    const auto names = [&](const SimulatedDisplayNotch& entry) {
        if (const auto* const name = std::get_if<std::string>(&entry.screen)) {
            return *name == screenName;
        }
        return std::get<std::size_t>(entry.screen) == screenIndex;
    };
    const auto found = std::ranges::find_if(notches, names);
    return found != notches.end() ? std::optional(found->notch) : std::nullopt;
}

}  // namespace nimbrel
