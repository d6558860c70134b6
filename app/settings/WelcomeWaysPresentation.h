#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/HotKeyCombination.h"

namespace nimbrel {

// What the welcome window reads of the program when it opens.
struct WelcomeWaysInputs {
    // The hot key the desktop gave the program (the settings' key, unless another program holds it).
    std::optional<HotKeyCombination> hotkey;
    // Whether the desktop has a tray for the program's icon.
    bool trayAvailable = false;
};

// A line of the welcome window: the English key of the string table, with its "%@" filled after the
// lookup by `argument` where it has one.
struct WelcomeWayLine {
    std::string_view key;
    std::optional<std::string> argument;

    bool operator==(const WelcomeWayLine&) const = default;
};

namespace WelcomeWaysPresentation {

// The ways to the island besides a click on it: the hot key, as the tray menu and the settings name it,
// while it is registered and its key has a name; the tray icon, while there is a tray.
std::vector<WelcomeWayLine> lines(const WelcomeWaysInputs& inputs);

}  // namespace WelcomeWaysPresentation

}  // namespace nimbrel
