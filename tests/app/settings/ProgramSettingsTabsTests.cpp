// The program's own settings window, over the composition root's harness: each tab shows the pane its
// subsystem registers, never the title-only pane of a tab that nobody registered.
#include <gtest/gtest.h>

#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsTitlePane.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "app/shell/ActionTargets.h"
#include "tests/app/harness/AppEnvironmentHarness.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

class ProgramSettingsTabsTest : public ::testing::Test {
protected:
    ~ProgramSettingsTabsTest() override {
        if (settingsWindow().window()) settingsWindow().window()->close();
    }
    void SetUp() override { harness.startAndSettle(); }

    SettingsWindowController& settingsWindow() {
        return dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    }

    AppEnvironmentHarness harness;
};

TEST_F(ProgramSettingsTabsTest, everyTabShowsItsOwnPane) {
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        settingsWindow().showSettings(tab);
        harness.run();
        const QWidget* const pane = settingsWindow().window()->root().pane();
        ASSERT_NE(pane, nullptr) << SettingsTabs::id(tab);
        EXPECT_EQ(qobject_cast<const SettingsTitlePane*>(pane), nullptr) << SettingsTabs::id(tab);
    }
}

TEST_F(ProgramSettingsTabsTest, theSourcesTabOpensScrolledToTheSwitchAskedForWithTheFocusOnIt) {
    for (const char* control : {"calendarEnabled", "spotifyEnabled", "clipboardHistoryEnabled"}) {
        settingsWindow().showSetting(SettingsTab::sources, control);
        harness.run();
        const QWidget* const focused = settingsWindow().window()->focusWidget();
        ASSERT_NE(focused, nullptr) << control;
        EXPECT_EQ(focused->objectName().toStdString(), control);
        EXPECT_FALSE(focused->visibleRegion().isEmpty()) << control << " is scrolled into view";
    }
}

}  // namespace
}  // namespace nimbrel
