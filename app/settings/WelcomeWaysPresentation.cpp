/*
 * Chooses the lines to show from the given inputs and returns them untranslated, the hot key
 * before the tray; the list is empty when neither applies.
 */
#include "app/settings/WelcomeWaysPresentation.h"

#include "app/shell/BrandConfig.h"
#include "core/settings/HotKeyFormatting.h"

namespace nimbrel {

std::vector<WelcomeWayLine> WelcomeWaysPresentation::lines(const WelcomeWaysInputs& inputs) {
    std::vector<WelcomeWayLine> lines;
    // A missing hot key and a key without a name both end as nullopt, and the line is left out.
    if (const std::optional<std::string> hotkey = inputs.hotkey ? HotKeyFormatting::shownName(*inputs.hotkey)
                                                                : std::nullopt) {
        lines.push_back({"Press %@ to open or close the island from any app.", *hotkey});
    }
    if (inputs.trayAvailable) {
        lines.push_back({"%@'s icon in the tray: click it for the island, right-click it for the menu.",
                         std::string(BrandConfig::appName)});
    }
    return lines;
}

}  // namespace nimbrel
