/*
 * Builds settings panes and some of their parts over a store in a scratch folder, operates their
 * widgets, and compares the stored document and the texts on show. Time, keys and autostart work
 * move only when a test says so: the pause follows the fixture's clock, key presses come from
 * FakeKeyMonitors, and autostart calls wait in manual executors until settleLogin runs them. The
 * fixture counts the store's change callbacks, which lets a test tell a write from a mere display.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/design/NotificationPauseModel.h"
#include "app/login/LaunchAtLoginService.h"
#include "app/settings/AccessibilitySettingsView.h"
#include "app/settings/AppearanceSettingsView.h"
#include "app/settings/GeneralSettingsView.h"
#include "app/settings/IdleActivityPicker.h"
#include "app/settings/LaunchAtLoginRow.h"
#include "app/settings/NotificationPauseSettingsContent.h"
#include "app/settings/SettingsStylePicker.h"
#include "core/concurrency/ManualExecutor.h"
#include "platform/simulated/SimulatedAutostartClient.h"
#include "tests/app/settings/FakeKeyMonitors.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

// Returns the first descendant of the given type whose text is exactly equal, hidden ones
// included. A miss records a failure and returns null without ending the test, so callers that use
// the result at once rely on the widget being there.
template <typename Widget>
Widget* paneChild(const QWidget& root, const QString& text) {
    for (Widget* widget : root.findChildren<Widget*>()) {
        if (widget->text() == text) return widget;
    }
    ADD_FAILURE() << "no widget reads " << text.toStdString();
    return nullptr;
}

// The General pane's services over a simulated autostart entry and a key monitor that never hears a key.
struct GeneralPaneFixture : SettingsPaneFixture {
    GeneralPaneFixture() {
        // The base class has already created the store when this body runs. Changes made through
        // the panes raise the count.
        settings->setOnChange([this](const SettingsSchema&) { ++changes; });
    }
    GeneralPaneServices services() {
        return {
            .launchAtLogin = login,
            .notificationPause = pause,
            .hotKey = {
                .setHotkey = [this](const std::optional<HotKeyCombination>& combination) -> std::optional<HotKeyError> {
                    // A combination without modifiers is refused before the store is touched, so
                    // the stored hotkey stays as it was. An empty optional passes this check and
                    // is stored, which clears the hotkey.
                    if (combination && combination->modifiers == 0) return HotKeyError::reserved();
                    settings->update([&](SettingsSchema& document) { document.general.hotkey = combination; });
                    return std::nullopt;
                },
                .failure = [] { return std::optional<HotKeyError>(); }},
            .keyMonitor = monitors.installer(),
            .today = Date{819'000'000},
            .systemIntegrationSections = {}};
    }

    // Lets the autostart entry's calls and their outcome run.
    void settleLogin() {
        // The order matters: the calls run on loginDisk first, and loginMain then delivers their
        // outcome.
        loginDisk->runUntilIdle();
        loginMain.runUntilIdle();
    }

    std::shared_ptr<SimulatedAutostartClient> loginClient = std::make_shared<SimulatedAutostartClient>();
    std::shared_ptr<ManualExecutor> loginDisk = std::make_shared<ManualExecutor>();
    ManualExecutor loginMain;
    // Uses the three members above, so it must stay below them. The empty optional stands where
    // other tests pass the path of the executable; without one the login row reads "Unavailable".
    LaunchAtLoginService login{loginClient, std::nullopt, loginDisk, loginMain};
    // Shares the fixture's clock, so advancing that clock shortens a running pause.
    NotificationPauseModel pause{clock};
    FakeKeyMonitors monitors;
    int changes = 0;
};

TEST(SettingsPanesTest, OpeningEveryPaneWritesNothing) {
    GeneralPaneFixture f;
    // The values set below are ones a pane could alter merely by loading them into its controls,
    // such as a scale that no slider step can represent.
    SettingsSchema document = f.settings->document();
    document.appearance.sizeScale = 1.23;  // between two steps of its slider
    document.appearance.materialOpacity = 0.62;
    document.appearance.accent = AccentChoice::graphite;
    document.general.idleContent = IdleContent::timer;
    document.general.hotkey.reset();
    document.gestures.swipeToToggleOpen = false;
    // Replacing the document this way does not raise the change count, which must still be 0 after
    // the panes are shown.
    f.settings->setSchema(document);

    AppearanceSettingsView appearance(f.environment(), false);
    AccessibilitySettingsView accessibility(f.environment());
    GeneralSettingsView general(f.environment(), f.services());
    for (QWidget* pane : std::initializer_list<QWidget*>{&appearance, &accessibility, &general}) {
        pane->resize(560, 600);
        pane->show();
    }
    testing_support::processEventsUntil([&] { return general.isVisible(); });

    EXPECT_EQ(f.changes, 0);
    // Compares the whole document, so a rounded scale or a refilled hotkey would show up even if
    // no change was reported.
    EXPECT_EQ(f.settings->document(), document);
    // The caption comes from the stored 1.23, not from the nearest slider step.
    EXPECT_NE(paneChild<QLabel>(appearance, "Island size: 123%"), nullptr);
    EXPECT_NE(paneChild<QLabel>(appearance, "Glass tint: 62%"), nullptr);
    EXPECT_EQ(appearance.findChildren<QComboBox*>().front()->currentText(), "Graphite");
    EXPECT_FALSE(paneChild<QCheckBox>(general, "Swipe to toggle open")->isChecked());
    const auto* picker = general.findChild<IdleActivityPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->tiles().tiles().back()->isSelected());  // "Timer" is the last tile
    EXPECT_NE(paneChild<QLabel>(general, "Not set"), nullptr);
}

TEST(SettingsPanesTest, AppearanceEditsOneFieldAtATime) {
    GeneralPaneFixture f;
    AppearanceSettingsView pane(f.environment(), false);
    const SettingsSchema before = f.settings->document();

    auto* accent = pane.findChildren<QComboBox*>().front();
    // Qt emits activated when the user picks an option, even the current one, so the signal is
    // raised by hand here. Choosing the same accent again must not count as a change.
    Q_EMIT accent->activated(accent->currentIndex());  // the option already chosen
    EXPECT_EQ(f.changes, 0);

    for (const char* title : {"Show headphones", "Show computer status", "Show timer presets"}) {
        paneChild<QCheckBox>(pane, title)->click();
    }
    SettingsSchema expected = before;
    // Each click flips one switch from on to off. The rest of the expected document is the copy
    // taken before the clicks, so a write to another field fails the comparison.
    expected.appearance.systemPage = {false, false, false};
    EXPECT_EQ(f.settings->document(), expected);
}

TEST(SettingsPanesTest, SizeSliderStoresItsEndsAndTheCaptionFollows) {
    GeneralPaneFixture f;
    AppearanceSettingsView pane(f.environment(), false);
    QSlider* size = nullptr;
    // The pane may hold several sliders, so the one wanted is found by its accessible name.
    for (QSlider* slider : pane.findChildren<QSlider*>()) {
        if (slider->accessibleName() == "Size") size = slider;
    }
    ASSERT_NE(size, nullptr);
    // The ends of the slider must map back to 1.6 and 0.8 within the few rounding units
    // EXPECT_DOUBLE_EQ allows, and the caption shows the same values times 100.
    size->setValue(size->maximum());
    EXPECT_DOUBLE_EQ(f.settings->document().appearance.sizeScale, 1.6);
    EXPECT_NE(paneChild<QLabel>(pane, "Island size: 160%"), nullptr);
    size->setValue(size->minimum());
    EXPECT_DOUBLE_EQ(f.settings->document().appearance.sizeScale, 0.8);
    EXPECT_NE(paneChild<QLabel>(pane, "Island size: 80%"), nullptr);
}

TEST(SettingsPanesTest, NativeMaterialPointsToTheLockScreenTab) {
    GeneralPaneFixture f;
    // With true the pane must not offer the Lock Screen tint slider; a button leads to that tab
    // instead.
    AppearanceSettingsView pane(f.environment(), true);
    for (QSlider* slider : pane.findChildren<QSlider*>())
        EXPECT_NE(slider->accessibleName(), "Lock Screen glass tint");
    // The click travels through the environment's showSettings into shownTabs, which must then
    // hold exactly one request.
    paneChild<QPushButton>(pane, "Lock Screen")->click();
    EXPECT_EQ(f.shownTabs, std::vector<std::optional<SettingsTab>>{SettingsTab::lockScreen});
}

TEST(SettingsPanesTest, IdlePickerListsItsTilesInDisplayOrderAndExplainsPlaybackOrDate) {
    GeneralPaneFixture f;
    GeneralSettingsView pane(f.environment(), f.services());
    const auto* picker = pane.findChild<IdleActivityPicker*>();
    ASSERT_NE(picker, nullptr);
    QStringList titles;
    for (const auto* tile : picker->tiles().tiles())
        titles << tile->accessibleName();
    EXPECT_EQ(titles,
              (QStringList{"None", "Smart", "Playing", "Calendar", "Music + Calendar", "Playback / Date", "Timer"}));
    // Index 4 is "Music + Calendar", the choice of a document nobody has edited.
    EXPECT_TRUE(picker->tiles().tiles()[4]->isSelected());
    EXPECT_FALSE(picker->showsNote());

    // Index 5 is "Playback / Date", stored as adaptivePlayback. Its note has to go away again when
    // index 0, "None", is picked.
    picker->tiles().tiles()[5]->click();
    EXPECT_EQ(f.settings->document().general.idleContent, IdleContent::adaptivePlayback);
    EXPECT_TRUE(picker->showsNote());
    picker->tiles().tiles()[0]->click();
    EXPECT_FALSE(picker->showsNote());
}

TEST(SettingsPanesTest, GeneralSwitchesWriteOnlyTheirField) {
    GeneralPaneFixture f;
    GeneralSettingsView pane(f.environment(), f.services());
    SettingsSchema expected = f.settings->document();
    paneChild<QCheckBox>(pane, "Swipe to skip media")->click();
    // The switch starts on, so one click stores false. Comparing whole documents also catches a
    // write to any neighbouring field.
    expected.gestures.swipeToSkipMedia = false;
    EXPECT_EQ(f.settings->document(), expected);
}

TEST(SettingsPanesTest, PauseControlsFollowThePause) {
    GeneralPaneFixture f;
    NotificationPauseSettingsContent content(f.pause);
    content.resize(700, 200);
    QStringList titles;
    for (const auto* button : content.durationButtons())
        titles << button->text();
    EXPECT_EQ(titles, (QStringList{"For 15 minutes", "For 30 minutes", "For 60 minutes"}));
    EXPECT_FALSE(content.showsPausedLabel());
    EXPECT_TRUE(content.resumeButton().isHidden());

    content.durationButtons()[0]->click();
    EXPECT_TRUE(content.showsPausedLabel());
    EXPECT_EQ(content.pausedLabel().text(), "Notifications paused · 15 min");
    EXPECT_FALSE(content.resumeButton().isHidden());
    // 15 minutes less 61 seconds leaves 13 minutes 59 seconds, and the caption reads 14 min, so a
    // started minute is not rounded down. The test calls refresh after moving the clock to bring
    // the caption up to date.
    f.clock.advance(Duration::seconds(61));
    content.refresh();
    EXPECT_EQ(content.pausedLabel().text(), "Notifications paused · 14 min");

    // The accessor hands out a const button, while click needs a mutable one.
    const_cast<QPushButton&>(content.resumeButton()).click();
    EXPECT_FALSE(content.showsPausedLabel());
    EXPECT_TRUE(content.resumeButton().isHidden());

    content.show();
    const auto buttonsInARow = [&] {
        // Applies the layout for the present size at once instead of waiting for the event loop.
        // Equal heights of the first and last button then mean a single row.
        content.layout()->activate();
        return content.durationButtons()[0]->y() == content.durationButtons()[2]->y();
    };
    EXPECT_TRUE(buttonsInARow());
    content.resize(150, 300);  // too narrow for the row: the buttons stand one under another
    EXPECT_FALSE(buttonsInARow());
}

// An autostart entry the desktop refuses to change.
struct RefusingAutostartClient final : AutostartClient {
    // Reports no entry, so that reconcile(true) has something to register and meets the refusal.
    bool isRegistered() const override { return false; }
    std::optional<AutostartError> registerExecutable(const std::filesystem::path&) override {
        return AutostartError{"read-only"};
    }
    std::optional<AutostartError> unregister() override { return std::nullopt; }
};

TEST(SettingsPanesTest, LoginRowShowsWhatTheDesktopSays) {
    GeneralPaneFixture f;
    const auto desired = f.settings->binding(&SettingsSchema::general, &GeneralSettings::launchAtLoginDesired);
    {
        SCOPED_TRACE("a run from the build tree");
        // f.login has no executable path, so the row disables its toggle and explains itself with
        // a note; this does not count as a failure.
        LaunchAtLoginRow row(f.login, desired);
        EXPECT_FALSE(row.toggle().isEnabled());
        EXPECT_EQ(row.badge().text(), "Unavailable");
        EXPECT_TRUE(row.showsNote());
        EXPECT_FALSE(row.showsFailure());
    }
    {
        SCOPED_TRACE("installed and registered");
        LaunchAtLoginService installed(f.loginClient, std::filesystem::path("/usr/bin/nimbrel"), f.loginDisk,
                                       f.loginMain);
        LaunchAtLoginRow row(installed, desired);
        EXPECT_EQ(row.badge().text(), "Off");
        // The call's work stays queued until settleLogin, which is why the badge is read again
        // only after that.
        installed.reconcile(true);
        f.settleLogin();
        EXPECT_EQ(row.badge().text(), "Active");
        EXPECT_TRUE(row.toggle().isEnabled());
        EXPECT_FALSE(row.showsNote());
    }
    {
        SCOPED_TRACE("a failed reconciliation");
        LaunchAtLoginService refused(std::make_shared<RefusingAutostartClient>(), std::filesystem::path("/usr/bin/x"),
                                     f.loginDisk, f.loginMain);
        LaunchAtLoginRow row(refused, desired);
        refused.reconcile(true);
        f.settleLogin();
        EXPECT_TRUE(row.showsFailure());
        // The refusal appears on the row alone: the stored wish to launch at login is not
        // rewritten.
        EXPECT_EQ(f.changes, 0);
    }
}

TEST(SettingsPanesTest, RecorderShowsTheStoredKeyAndRecordsOneKey) {
    GeneralPaneFixture f;
    // The recorder listens through the same FakeKeyMonitors that the presses below go to.
    HotkeyRecorderView recorder(f.settings->binding(&SettingsSchema::general, &GeneralSettings::hotkey),
                                f.services().hotKey, f.monitors.installer());
    auto* change = paneChild<QPushButton>(recorder, "Change");
    EXPECT_NE(paneChild<QLabel>(recorder, "Ctrl+Super+Space"), nullptr);
    EXPECT_FALSE(paneChild<QPushButton>(recorder, "Clear")->isHidden());

    change->click();
    EXPECT_EQ(change->text(), "Press keys…");
    EXPECT_NE(paneChild<QLabel>(recorder, "Listening…"), nullptr);
    // setHotkey refuses the key because it has no modifiers. The recording still ends, the button
    // returns to "Change" and the default hotkey remains stored.
    f.monitors.press(40);  // K alone
    EXPECT_NE(paneChild<QLabel>(recorder, "That combination is reserved. Use at least Ctrl, Alt or Super plus a key."),
              nullptr);
    EXPECT_EQ(change->text(), "Change");
    EXPECT_EQ(f.settings->document().general.hotkey, HotKeyCombination::defaultToggleIsland());

    change->click();
    f.monitors.press(40, 0x300);
    EXPECT_EQ(f.settings->document().general.hotkey, (HotKeyCombination{40, 0x300}));
    EXPECT_NE(paneChild<QLabel>(recorder, "Shift+Super+K"), nullptr);
    // The last label holds the message, so a successful recording must also take away the earlier
    // refusal.
    EXPECT_TRUE(recorder.findChildren<QLabel*>().back()->isHidden());  // no message

    // Qt sends no hide event to a widget that was never shown, so the recorder has to be visible
    // before hide can end the recording.
    recorder.show();
    change->click();
    recorder.hide();  // leaving the pane ends the recording
    // The count of installed monitors is back at 0, so no key can reach a recorder that is out of
    // sight.
    EXPECT_EQ(f.monitors.installed, 0);
    EXPECT_FALSE(recorder.model().isRecording().value());

    paneChild<QPushButton>(recorder, "Clear")->click();
    // Clearing stores no hotkey at all, not the default one, and with nothing left to clear the
    // button hides.
    EXPECT_FALSE(f.settings->document().general.hotkey.has_value());
    EXPECT_NE(paneChild<QLabel>(recorder, "Not set"), nullptr);
    EXPECT_TRUE(paneChild<QPushButton>(recorder, "Clear")->isHidden());
}

}  // namespace
}  // namespace nimbrel
