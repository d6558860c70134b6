// The program's own settings window, over the composition root's harness: each tab shows the pane its
// subsystem registers, never the title-only pane of a tab that nobody registered.
#include <gtest/gtest.h>

#include <QStandardPaths>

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
    // The settings window keeps its tab in the user defaults: the test's own.
    ProgramSettingsTabsTest() { QStandardPaths::setTestModeEnabled(true); }
    ~ProgramSettingsTabsTest() override {
        if (settingsWindow().window()) settingsWindow().window()->close();
        QStandardPaths::setTestModeEnabled(false);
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

}  // namespace
}  // namespace nimbrel
