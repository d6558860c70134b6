#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"

#include "app/settings/WelcomePrimaryButton.h"
#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWindow.h"
#include "app/settings/WelcomeWindowController.h"
#include "app/settings/WelcomeWindowPresenter.h"
#include "app/shell/ActionTargets.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

class FirstRunWelcomeTest : public ::testing::Test {
protected:
    WelcomeWindow* shownWelcome() {
        const WelcomeWindowController* const controller = harness.provided<WelcomeWindowPresenter>().controller();
        return controller && controller->window() && controller->window()->isVisible() ? controller->window() : nullptr;
    }

    AppEnvironmentHarness harness{{.programLocation = {"/usr/local", true, "/usr/local/bin/nimbrel"}}};
};

// Whether one of the welcome window's labels reads `text`.
bool shows(const WelcomeWindow& welcome, const QString& text) {
    for (const QLabel* label : welcome.findChildren<QLabel*>()) {
        if (label->text() == text && label->isVisibleTo(&welcome)) return true;
    }
    return false;
}

TEST_F(FirstRunWelcomeTest, showsTheWelcomeWithItsCueAfterStartAndGetStartedRecordsItAndOpensTheSources) {
    harness.startAndSettle();
    EXPECT_EQ(shownWelcome(), nullptr);
    harness.advance(Duration::milliseconds(699));
    EXPECT_EQ(shownWelcome(), nullptr);
    harness.advance(Duration::milliseconds(1));
    WelcomeWindow* const welcome = shownWelcome();
    ASSERT_NE(welcome, nullptr);
    EXPECT_FALSE(harness.environment->settings().document().onboarding.welcomeShown);
    EXPECT_THAT(harness.soundCues->calls, testing::Contains("play welcome 0.3"));
    // The hot key the desktop gave the program, named as the tray menu and the settings name it.
    EXPECT_TRUE(shows(*welcome, QStringLiteral("Press Ctrl+Super+Space to open or close the island from any app.")));

    welcome->view().getStartedButton().click();
    EXPECT_EQ(shownWelcome(), nullptr);
    EXPECT_TRUE(harness.environment->settings().document().onboarding.welcomeShown);
    EXPECT_FALSE(harness.environment->firstRunSetupIsDue());
    auto& settingsWindow = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    ASSERT_NE(settingsWindow.window(), nullptr);
    EXPECT_TRUE(settingsWindow.window()->isVisible());
    EXPECT_EQ(settingsWindow.navigation().selected().value(), SettingsTab::sources);
}

TEST_F(FirstRunWelcomeTest, aWelcomeShownAgainChangesNoSettingsAndPlaysNoCue) {
    harness.edit([](SettingsSchema& document) { document.onboarding.welcomeShown = true; });
    harness.startAndSettle();
    harness.advance(Duration::seconds(1));
    EXPECT_EQ(shownWelcome(), nullptr);
    const SettingsSchema before = harness.environment->settings().document();
    harness.provided<WelcomeWindowPresenter>().showWelcome(nullptr);
    WelcomeWindow* const welcome = shownWelcome();
    ASSERT_NE(welcome, nullptr);
    welcome->close();
    EXPECT_EQ(harness.environment->settings().document(), before);
    EXPECT_THAT(harness.soundCues->calls, testing::Not(testing::Contains("play welcome 0.3")));
}

}  // namespace
}  // namespace nimbrel
