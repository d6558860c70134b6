/*
 * Creates the settings store and the environment that panes under test receive.
 */
#include "tests/app/settings/SettingsPaneFixture.h"

#include "tests/support/QtApplication.h"

namespace nimbrel {

SettingsPaneFixture::SettingsPaneFixture() {
    testing_support::qtApplication();
    settings = SettingsStore::create(folder.path(), clock, wallClock, writer);
}

SettingsPaneEnvironment SettingsPaneFixture::environment() {
    // Captures this, so the fixture must outlive any pane that may call it.
    return {.settings = *settings, .appearance = appearance, .showSettings = [this](std::optional<SettingsTab> tab) {
                shownTabs.push_back(tab);
            }};
}

}  // namespace nimbrel
