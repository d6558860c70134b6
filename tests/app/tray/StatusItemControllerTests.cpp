/*
 * Runs the program in a harness and checks its tray menu: the titles and their order, which items
 * are enabled and what choosing one does. A test opens the menu through menuWillOpen, which brings
 * its titles up to date, then compares them as plain strings or triggers an item found by its
 * title. The effects are read from the program's own services, such as the update installer, or
 * from the settings window. Tests that need options at the harness's construction build their own
 * harness instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QStringList>

#include "app/design/NotificationPauseModel.h"
#include "app/hotkey/HotKeyService.h"
#include "app/settings/SettingsWindowController.h"
#include "app/tray/StatusItemController.h"
#include "app/updates/AppUpdateInstaller.h"
#include "platform/hotkey/GlobalKeyGrabClientChooser.h"
#include "platform/simulated/SimulatedSystemState.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/HeldKeyGrabClient.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

// The titles of the menu's visible items, separators as "-" and submenus with theirs in brackets.
QStringList statusMenuTitles(const QMenu& menu) {
    QStringList titles;
    for (QAction* action : menu.actions()) {
        // Hidden items are left out, so the positions the tests use count visible ones only. A
        // separator stays in the list even if what follows it is hidden, which is why the pause
        // submenu can end in "-".
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            titles << QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            // Calls itself for the submenu, giving for example "Start Timer [5 min, 10 min, 25
            // min]".
            titles << action->text() + QStringLiteral(" [") +
                          statusMenuTitles(*action->menu()).join(QStringLiteral(", ")) + QStringLiteral("]");
        } else {
            titles << action->text();
        }
    }
    return titles;
}

// The item of that title, whatever key it names after a tab.
QAction* statusMenuItem(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        // The part before the first tab, or the whole text without one: "Show
        // Island\tCtrl+Super+Space" is found as "Show Island". Visibility is not checked, so a
        // hidden item is found too.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == title) {
            return action;
        }
        // An item's own title is compared before its submenu is searched, and the first match in
        // menu order wins.
        if (action->menu() != nullptr) {
            if (QAction* inner = statusMenuItem(*action->menu(), title)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// The key an item names in the menu's shortcut column (after a tab in its text, or its own shortcut).
QString namedKey(const QAction& action) {
    // Everything after the first tab; a text without a tab gives an empty string, which callers
    // take as no key.
    return action.shortcut().isEmpty() ? action.text().section(QLatin1Char('\t'), 1)
                                       : action.shortcut().toString(QKeySequence::NativeText);
}

// The titles of the items, in submenus too, that name a key.
QStringList itemsWithAKey(const QMenu& menu) {
    QStringList titles;
    for (QAction* action : menu.actions()) {
        // A separator without text or shortcut names no key and drops out here.
        if (!namedKey(*action).isEmpty()) titles << action->text().section(QLatin1Char('\t'), 0, 0);
        if (action->menu() != nullptr) titles << itemsWithAKey(*action->menu());
    }
    return titles;
}

struct StatusItemControllerTest : ::testing::Test {
    AppEnvironmentHarness harness;

    // Each test gets a fixture of its own, so pauses, settings and open windows do not carry over
    // from one to the next.
    void SetUp() override { harness.startAndSettle(); }
    QMenu& menu() { return *harness.provided<StatusItemController>().menu(); }
    // Opens the menu as the tray would: its titles are decided now.
    QStringList openedMenu() {
        // Reading the menu without this call would show the titles as they were last set.
        harness.provided<StatusItemController>().menuWillOpen();
        return statusMenuTitles(menu());
    }
    // The settings window, once it was shown.
    SettingsWindow* settingsWindow() {
        // A cast to a reference throws if the harness provides another kind of target, so a null
        // result here means only that there is no window yet.
        return dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>()).window();
    }
    SettingsTab settingsTab() {
        return dynamic_cast<SettingsWindowController&>(harness.provided<SettingsWindowTarget>())
            .navigation()
            .selected()
            .value();
    }
    void choose(const QString& title) {
        QAction* item = statusMenuItem(menu(), title);
        // The assertion leaves only this function, before the null item is used; the test that
        // called it goes on, with the failure recorded.
        ASSERT_NE(item, nullptr) << title.toStdString();
        item->trigger();
        // Lets the program work through what the trigger set off before the test looks at the
        // result.
        harness.run();
    }
};

TEST_F(StatusItemControllerTest, TheMenuReadsTheProgramEachTimeItOpens) {
    const QStringList titles = openedMenu();
    // Asserted first because the checks below index into the list. Their ranges cover it all: 4 +
    // 4 + 1 + 3 items.
    ASSERT_EQ(titles.size(), 12);
    EXPECT_EQ(titles.mid(0, 4), (QStringList{"Show Island\tCtrl+Super+Space", "Turn Island Off",
                                             "Pause island notifications [For 15 minutes, For 30 minutes, "
                                             "For 60 minutes, -]",
                                             "Start Timer [5 min, 10 min, 25 min]"}));
    EXPECT_EQ(titles.mid(4, 4), (QStringList{"-", "Settings…", "Permissions…", "-"}));
    EXPECT_TRUE(titles[8].startsWith("Nimbrel "));
    EXPECT_EQ(titles.mid(9), (QStringList{"Check for Updates…", "Copy Diagnostics", "Quit Nimbrel"}));

    choose("For 15 minutes");
    // The pause shows in the submenu's own title, and the resume item, hidden until now, appears
    // after the separator.
    EXPECT_EQ(openedMenu()[2],
              "Notifications paused · 15 min [For 15 minutes, For 30 minutes, For 60 minutes, -, "
              "Resume notifications]");
    choose("Resume notifications");
    EXPECT_FALSE(harness.provided<NotificationPauseModel>().isPaused());

    choose("Show Island");
    EXPECT_TRUE(harness.store().mode().value().isOpen());
    // This opening is also what renames the item, so that the next choice can find it as "Hide
    // Island".
    EXPECT_EQ(openedMenu()[0], "Hide Island\tCtrl+Super+Space");
    choose("Hide Island");
    EXPECT_FALSE(harness.store().mode().value().isOpen());

    choose("Turn Island Off");
    EXPECT_FALSE(harness.environment->hudRuntimeEnabled().value());
    EXPECT_EQ(openedMenu()[1], "Turn Island On");
}

TEST_F(StatusItemControllerTest, OnlyTheShowItemNamesAKeyForTheTrayDeliversNoneOfTheProgramsOwn) {
    // Opened for its effect on the titles alone; the list it returns is not needed.
    openedMenu();
    EXPECT_EQ(itemsWithAKey(menu()), QStringList{"Show Island"});
}

TEST_F(StatusItemControllerTest, AFoundReleaseRetitlesTheUpdateItem) {
    harness.provided<StatusItemController>().showUpdateAvailable("2.0 & more (45)");
    // Qt takes a single "&" in a menu text as the mark of a shortcut letter and shows "&&" as one,
    // so the version's own "&" has to be doubled.
    EXPECT_NE(statusMenuItem(menu(), "Update to 2.0 && more (45)…"), nullptr);
}

// The simulated release service and update framework both offer 1.1.0 (2); the program checks a minute
// after start.
TEST_F(StatusItemControllerTest, TheFoundReleaseRetitlesTheUpdateItemWhoseCheckOffersIt) {
    harness.advance(Duration::seconds(60));
    harness.run();
    // Retitled by the check itself, before the menu opens again.
    ASSERT_NE(statusMenuItem(menu(), "Update to 1.1.0 (2)…"), nullptr);

    choose("Update to 1.1.0 (2)…");
    EXPECT_EQ(harness.provided<AppUpdateInstaller>().state().value(),
              AppUpdateInstallerState::offeredVersion("1.1.0 (2)"));
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_EQ(settingsTab(), SettingsTab::updates);
    // Position 9 is the update item's, as in the full list of the first test; with an offer open
    // it leads back to the window.
    EXPECT_EQ(openedMenu()[9], "Show update window");
}

// The quick timers cannot start while the Timer source is off: the menu says so above them, greyed, and
// leads to the source's switch.
TEST_F(StatusItemControllerTest, WhileTheTimerSourceIsOffTheTimerMenuSaysSoAndLeadsToItsSwitch) {
    harness.edit([](SettingsSchema& s) { s.sources.timerEnabled = false; });
    // The notice, the link and a separator come before the timers, which stay listed but disabled.
    ASSERT_EQ(openedMenu()[3].toStdString(),
              "Start Timer [Timer source is off, Open Sources…, -, 5 min, 10 min, 25 min]");
    EXPECT_FALSE(statusMenuItem(menu(), "Timer source is off")->isEnabled());
    EXPECT_FALSE(statusMenuItem(menu(), "5 min")->isEnabled());

    choose("Open Sources…");
    ASSERT_NE(settingsWindow(), nullptr);
    EXPECT_EQ(settingsTab(), SettingsTab::sources);

    harness.edit([](SettingsSchema& s) { s.sources.timerEnabled = true; });
    // Turning the source back on is looked at only after the delay that the environment applies to
    // expensive settings has passed.
    harness.advance(AppEnvironment::expensiveSettingsDelay);
    EXPECT_EQ(openedMenu()[3].toStdString(), "Start Timer [5 min, 10 min, 25 min]");
    EXPECT_TRUE(statusMenuItem(menu(), "5 min")->isEnabled());
}

TEST(StatusItemControllerSafeMode, TheTimerMenuSaysTheSourcesArePausedWithNoSwitchToTurn) {
    // Safe mode is set when the harness is built, so the fixture's harness cannot be used.
    AppEnvironmentHarness harness({.safeMode = true});
    harness.startAndSettle();
    auto& controller = harness.provided<StatusItemController>();
    controller.menuWillOpen();
    // Unlike with the source switched off, there is no "Open Sources…" item between the notice and
    // the separator.
    EXPECT_EQ(statusMenuTitles(*controller.menu())[3].toStdString(),
              "Start Timer [Sources are paused in safe mode, -, 5 min, 10 min, 25 min]");
    EXPECT_FALSE(statusMenuItem(*controller.menu(), "5 min")->isEnabled());
}

TEST_F(StatusItemControllerTest, OnALockedScreenTheCheckShowsNoWindow) {
    // The lock is passed on by the run below, before the item is chosen, so the check already
    // starts on a locked screen.
    harness.simulatedSystem.update([](SimulatedSystemState& state) { state.session.locked = true; });
    harness.run();
    choose("Check for Updates…");
    EXPECT_EQ(harness.provided<AppUpdateInstaller>().state().value(),
              AppUpdateInstallerState::of(AppUpdateInstallerState::Kind::desktopUnavailable));
    // With the screen unlocked, choosing the update item opened the settings window on its updates
    // tab; here none is made.
    EXPECT_EQ(settingsWindow(), nullptr);
}

TEST(StatusItemControllerHotKey, TheShowItemNamesTheHotKeyOnlyWhileTheDesktopGaveItToTheProgram) {
    const auto grabs = std::make_shared<testing_support::HeldKeyGrabClient>();
    // The default key counts as held by another client before the program starts, so its own grab
    // at the start cannot get it.
    grabs->held = {HotKeyCombination::defaultToggleIsland().keyCode};
    AppEnvironmentHarness harness(
        {.handIns = [grabs](ClientSet& clients) { clients.handIn<GlobalKeyGrabClient>(grabs, "held elsewhere"); }});
    harness.startAndSettle();
    auto& controller = harness.provided<StatusItemController>();

    // The settings still ask for the default key, which another client holds.
    ASSERT_EQ(harness.environment->settings().document().general.hotkey, HotKeyCombination::defaultToggleIsland());
    controller.menuWillOpen();
    // The item is still there under its title; only the key after the tab is missing.
    EXPECT_EQ(namedKey(*statusMenuItem(*controller.menu(), "Show Island")), "");

    // Released before the new key is set, so that no key counts as held elsewhere when the program
    // asks for its own.
    grabs->held.clear();
    ASSERT_EQ(harness.provided<HotKeyService>().setHotkey(HotKeyCombination{40, 0x1800}), std::nullopt);
    // The key is part of what is decided on opening, so the menu has to be opened again to name
    // the new one.
    controller.menuWillOpen();
    // In the form the settings' recorder shows it.
    EXPECT_EQ(namedKey(*statusMenuItem(*controller.menu(), "Show Island")), "Ctrl+Alt+K");
}

}  // namespace
}  // namespace nimbrel
