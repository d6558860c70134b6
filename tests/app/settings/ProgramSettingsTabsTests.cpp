// The program's own settings window, over the composition root's harness: each tab shows the pane its
// subsystem registers, never the title-only pane of a tab that nobody registered.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/SettingsTitlePane.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ActionTargets.h"
#include "tests/app/harness/AppEnvironmentHarness.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::AppEnvironmentHarness;

// What a pane shows in words: its labels, its buttons' and sections' titles.
QStringList shownTexts(const QWidget& pane) {
    QStringList texts;
    for (const QLabel* label : pane.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : pane.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QGroupBox* section : pane.findChildren<QGroupBox*>())
        texts << section->title();
    return texts;
}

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

// No page speaks of what a desktop lacks (display options no desktop setting gives, a camera housing, a
// window server's private space) or names a choice other than as its control does, and every page spells
// as the others do (US English).
TEST_F(ProgramSettingsTabsTest, thePagesSpeakOnlyOfWhatTheDesktopHasInOneSpelling) {
    using enum SettingsTab;
    struct Unsaid {
        std::optional<SettingsTab> tab;  // none: on every page
        const char* text;
    };
    const Unsaid unsaid[] = {
        {appearance, "camera housing"},
        {appearance, "Reduce Transparency"},
        {accessibility, "Reduce Transparency"},
        {accessibility, "Differentiate Without Color"},
        {lockScreen, "private-space"},
        {general, "Now Playing and Calendar"},
        {std::nullopt, "Behaviour"},
        {std::nullopt, "behaviour"},
        {std::nullopt, "colour"},
        {std::nullopt, "recognised"},
    };
    for (const SettingsTab tab : allCases<SettingsTab>()) {
        settingsWindow().showSettings(tab);
        harness.run();
        const QString texts = shownTexts(*settingsWindow().window()->root().pane()).join(QLatin1Char('\n'));
        for (const Unsaid& phrase : unsaid) {
            if (phrase.tab && phrase.tab != tab) continue;
            EXPECT_FALSE(texts.contains(QLatin1String(phrase.text))) << SettingsTabs::id(tab) << ": " << phrase.text;
        }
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

// A search for the tray finds what the tray icon does: the General tab, scrolled to its section.
TEST_F(ProgramSettingsTabsTest, aSearchForTheTrayLeadsToWhatTheTrayIconDoes) {
    settingsWindow().showSettings(SettingsTab::appearance);
    harness.run();
    SettingsRootView& root = settingsWindow().window()->root();
    root.sidebar().searchField()->setText(QStringLiteral("tray"));
    harness.run();
    EXPECT_EQ(settingsWindow().navigation().selected().value(), SettingsTab::general);
    const QGroupBox* section = nullptr;
    for (const QGroupBox* candidate : root.pane()->findChildren<QGroupBox*>()) {
        if (candidate->title() == "Tray icon") section = candidate;
    }
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(
        shownTexts(*section).join(QLatin1Char('\n')).contains("Nimbrel's icon in the tray: click it for the island"));
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !section->visibleRegion().isEmpty(); }))
        << "scrolled into view";
}

// The caption under the Sources tab's switch of that title.
std::string sourceCaption(const QWidget& pane, const QString& title) {
    for (const QCheckBox* toggle : pane.findChildren<QCheckBox*>()) {
        if (toggle->text() != title) continue;
        for (const QLabel* caption : toggle->parentWidget()->findChildren<QLabel*>())
            return caption->text().toStdString();
    }
    ADD_FAILURE() << "no switch " << title.toStdString();
    return {};
}

// The shown notes under the Sources tab's switch of that title, after its caption.
QStringList switchNotes(const QWidget& pane, const QString& title) {
    QStringList notes;
    for (const QCheckBox* toggle : pane.findChildren<QCheckBox*>()) {
        if (toggle->text() != title) continue;
        const QList<QLabel*> labels = toggle->parentWidget()->findChildren<QLabel*>();
        for (qsizetype index = 1; index < labels.size(); ++index) {
            if (labels[index]->isVisibleTo(&pane)) notes << labels[index]->text();
        }
    }
    return notes;
}

// A player that the Now page's button cannot start sends the person to its switch: the page says why
// there, whatever the switch. A player that can be started has no such note.
TEST_F(ProgramSettingsTabsTest, aPlayerTheNowPageCannotStartSaysWhyAtItsSwitch) {
    harness.workspace->installed.insert("org.gnome.Music");
    harness.provided<ActionDispatcher>().openMusicPlayer(MediaProviderID::spotify);
    harness.run();
    ASSERT_NE(settingsWindow().window(), nullptr);
    const QWidget& pane = *settingsWindow().window()->root().pane();
    EXPECT_EQ(settingsWindow().window()->focusWidget()->objectName(), "spotifyEnabled");
    EXPECT_EQ(switchNotes(pane, "Spotify").join(QLatin1Char('\n')).toStdString(),
              "Not installed, so the Now page's button has no player to start and opens this page.");
    EXPECT_TRUE(switchNotes(pane, "Other players").isEmpty());
}

// While the Sources tab shows, each row follows its source: the power service goes, and the battery's
// row says the source is unavailable; it comes back, and the row says it is active again.
TEST_F(ProgramSettingsTabsTest, theSourcesTabFollowsASourceThatGoesAndComesBackWhileItShows) {
    settingsWindow().showSettings(SettingsTab::sources);
    harness.run();
    const QWidget& pane = *settingsWindow().window()->root().pane();
    const QString battery = QStringLiteral("Battery notifications");
    EXPECT_EQ(sourceCaption(pane, battery), "Active");

    const PowerReading onBattery{.hasBattery = true, .batteryPercent = 64};
    harness.power->available = false;
    harness.power->baseline({});
    harness.run();
    EXPECT_EQ(sourceCaption(pane, battery), "Unavailable");

    harness.power->available = true;
    harness.power->baseline(onBattery);
    harness.run();
    EXPECT_EQ(sourceCaption(pane, battery), "Active");
}

}  // namespace
}  // namespace nimbrel
