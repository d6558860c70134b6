#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/screens/DisplayNotch.h"

namespace nimbrel {

// A camera housing the simulated system puts on one screen, named by the screen's name or by its place
// in the screen list (0: the primary screen).
struct SimulatedDisplayNotch {
    std::variant<std::string, std::size_t> screen;
    DisplayNotch notch;

    bool operator==(const SimulatedDisplayNotch&) const = default;
};

// The displays as far as the simulated system describes them: the camera housings that no real Linux
// display reports. None unless changed.
struct SimulatedDisplaysState {
    std::vector<SimulatedDisplayNotch> notches;

    // The housing of the first entry that names this screen, by name or by place.
    std::optional<DisplayNotch> notchFor(const std::string& screenName, std::size_t screenIndex) const;

    bool operator==(const SimulatedDisplaysState&) const = default;
};

}  // namespace nimbrel
