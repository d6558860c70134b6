/*
 * Drives a whole application through a harness whose time the tests advance by hand, and checks
 * which windows a first run opens and in what order. The welcome comes 700 ms after the start, the
 * settings open when Get Started is clicked, and the installation reminder follows on a later run
 * of the event loop. Each test lets the start settle before it moves the time, because the delay
 * counts from there. Windows are looked up afresh after each step, so a closed window and one that
 * never opened read alike.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "app/advisor/InstallationReminder.h"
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

// Holds one harness per test, so settings, sound calls and windows start fresh each time.
class FirstRunWelcomeTest : public ::testing::Test {
protected:
    // Gives null in three cases: no controller yet, a controller without a window, and a window
    // that is hidden. Tests can therefore call it before the welcome has ever been made.
    WelcomeWindow* shownWelcome() {
        const WelcomeWindowController* const controller = harness.provided<WelcomeWindowPresenter>().controller();
        return controller && controller->window() && controller->window()->isVisible() ? controller->window() : nullptr;
    }

    // The location lies under /usr/local, unlike the home directory of the reminder test below,
    // which keeps these tests about the welcome alone.
    AppEnvironmentHarness harness{{.programLocation = {"/usr/local", true, "/usr/local/bin/nimbrel"}}};
};

// Whether one of the welcome window's labels reads `text`.
bool shows(const WelcomeWindow& welcome, const QString& text) {
    // The search goes through children at every depth, so a label nested in the view is found too.
    for (const QLabel* label : welcome.findChildren<QLabel*>()) {
        // The text must match in full. Visibility is asked relative to the welcome window, so a
        // label that is hidden itself, or sits in a hidden parent, does not count.
        if (label->text() == text && label->isVisibleTo(&welcome)) return true;
    }
    return false;
}

TEST_F(FirstRunWelcomeTest, showsTheWelcomeWithItsCueAfterStartAndGetStartedRecordsItAndOpensTheSources) {
    harness.startAndSettle();
    EXPECT_EQ(shownWelcome(), nullptr);
    // 699 ms and then 1 ms more pin the delay: a shorter one fails the check after this step, a
    // longer one fails the check after the next.
    harness.advance(Duration::milliseconds(699));
    EXPECT_EQ(shownWelcome(), nullptr);
    harness.advance(Duration::milliseconds(1));
    WelcomeWindow* const welcome = shownWelcome();
    ASSERT_NE(welcome, nullptr);
    // Showing the window must not record it yet; only then does the true found after the click
    // prove that the click wrote it.
    EXPECT_FALSE(harness.environment->settings().document().onboarding.welcomeShown);
    EXPECT_THAT(harness.soundCues->calls, testing::Contains("play welcome 0.3"));
    // The hot key the desktop gave the program, named as the tray menu and the settings name it.
    EXPECT_TRUE(shows(*welcome, QStringLiteral("Press Ctrl+Super+Space to open or close the island from any app.")));

    // The click runs its handlers before it returns, so the checks below need no run of the event
    // loop.
    welcome->view().getStartedButton().click();
    EXPECT_EQ(shownWelcome(), nullptr);
    EXPECT_TRUE(harness.environment->settings().document().onboarding.welcomeShown);
    EXPECT_FALSE(harness.environment->firstRunSetupIsDue());
    // The cast to a reference throws if the provided target is another type, which fails the test
    // here rather than at a later call.
    auto& settingsWindow = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    ASSERT_NE(settingsWindow.window(), nullptr);
    EXPECT_TRUE(settingsWindow.window()->isVisible());
    EXPECT_EQ(settingsWindow.navigation().selected().value(), SettingsTab::sources);
}

TEST_F(FirstRunWelcomeTest, aWelcomeShownAgainChangesNoSettingsAndPlaysNoCue) {
    // Set before the start, so that the start already finds the welcome recorded as shown.
    harness.edit([](SettingsSchema& document) { document.onboarding.welcomeShown = true; });
    harness.startAndSettle();
    // One second is well past the 700 ms delay, so a missing window means it was not scheduled,
    // not that it is still to come.
    harness.advance(Duration::seconds(1));
    EXPECT_EQ(shownWelcome(), nullptr);
    // A copy of the whole document, taken after the start has settled, so that anything the start
    // itself writes does not count as a change.
    const SettingsSchema before = harness.environment->settings().document();
    harness.provided<WelcomeWindowPresenter>().showWelcome(nullptr);
    WelcomeWindow* const welcome = shownWelcome();
    ASSERT_NE(welcome, nullptr);
    welcome->close();
    EXPECT_EQ(harness.environment->settings().document(), before);
    EXPECT_THAT(harness.soundCues->calls, testing::Not(testing::Contains("play welcome 0.3")));
}

// The installation reminder's window, while it is on screen.
QWidget* shownReminder() {
    // The window is recognised by its title alone, taken from the reminder's own texts so that a
    // change of wording does not break the lookup.
    const QString title = InstallationReminderTexts::current().title;
    // The list of top-level widgets includes hidden ones, hence the check for visibility.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == title && window->isVisible()) return window;
    }
    return nullptr;
}

// At the first run of a copy installed outside the system-wide prefixes, the reminder opened beneath the
// welcome window and then beneath the settings window that Get Started opened. It waits for the welcome
// window and opens over what its closing opened.
TEST(FirstRunReminderTest, theInstallationReminderWaitsForTheWelcomeAndOpensOverTheSettings) {
    AppEnvironmentHarness harness{
        {.programLocation = {"/home/person/.local", true, "/home/person/.local/bin/nimbrel"}}};
    harness.startAndSettle();
    harness.advance(Duration::milliseconds(700));
    const WelcomeWindowController* const welcome = harness.provided<WelcomeWindowPresenter>().controller();
    ASSERT_TRUE(welcome && welcome->window() && welcome->window()->isVisible());
    // Far longer than the welcome's delay: the reminder waits for the window to close, not for
    // time to pass.
    harness.advance(Duration::seconds(5));
    EXPECT_EQ(shownReminder(), nullptr) << "not beneath the welcome window";

    welcome->window()->view().getStartedButton().click();
    auto& settingsWindow = dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>());
    ASSERT_TRUE(settingsWindow.window() && settingsWindow.window()->isVisible());
    EXPECT_EQ(shownReminder(), nullptr) << "not before the settings window it would lie beneath";
    // The reminder opens from the event loop and not within the click, so it appears only after
    // this run.
    harness.run();
    QWidget* const reminder = shownReminder();
    ASSERT_NE(reminder, nullptr);
    // The window system reports activation some time after a window is shown, so the test polls
    // for it instead of checking once.
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return QApplication::activeWindow() == reminder; }))
        << "brought forward last, over the settings window";
}

}  // namespace
}  // namespace nimbrel
