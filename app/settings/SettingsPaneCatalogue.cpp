/*
 * Keeps one factory slot per tab, indexed by the tab's enum value, so each value must be below the
 * number of cases.
 */
#include "app/settings/SettingsPaneCatalogue.h"

#include <cstddef>
#include <utility>

#include "app/settings/SettingsTitlePane.h"

namespace nimbrel {

void SettingsPaneCatalogue::add(SettingsTab tab, SettingsPaneFactory factory) {
    factories_[static_cast<std::size_t>(tab)] = std::move(factory);
}

bool SettingsPaneCatalogue::has(SettingsTab tab) const {
    return static_cast<bool>(factories_[static_cast<std::size_t>(tab)]);
}

std::unique_ptr<QWidget> SettingsPaneCatalogue::makePane(SettingsTab tab,
                                                         const SettingsPaneEnvironment& environment) const {
    if (const auto& factory = factories_[static_cast<std::size_t>(tab)]) {
        // A factory may return null; the tab then gets the title pane, as an unregistered one
        // does.
        if (auto pane = factory(environment)) {
            return pane;
        }
    }
    return std::make_unique<SettingsTitlePane>(tab);
}

}  // namespace nimbrel
