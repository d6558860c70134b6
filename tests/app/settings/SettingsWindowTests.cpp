/*
 * Operates the settings window through SettingsWindowController and checks that its parts agree:
 * the navigation with its selected tab and search text, the widgets under the root view, and the
 * StateStore that keeps the last tab and the window's frame. The window is created by the first
 * showSettings, so a test calls that before it reaches for any widget. Settings are saved through
 * the fixture's writer, whose file client counts the writes and can be stalled to imitate a slow
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/settings/SettingsForm.h"
#include "app/settings/SettingsNoResultsView.h"
#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "core/settings/SettingsMigrator.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/DiskStall.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using enum SettingsTab;
using testing_support::processEventsUntil;

class SettingsWindowTest : public ::testing::Test {
protected:
    // The titles of the sidebar's rows, section headers included, in order.
    QStringList sidebarRows() const {
        QStringList rows;
        QListWidget* const list = window().window()->root().sidebar().tabList();
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* const item = list->item(row);
            // Section headers are the items without any flags, and the "# " sets them apart from
            // tabs. A tab's title is read from its accessible text.
            rows << (item->flags() == Qt::NoItemFlags ? "# " + item->text()
                                                      : item->data(Qt::AccessibleTextRole).toString());
        }
        return rows;
    }
    SettingsWindowController& window() const { return *controller; }
    // Valid only after showSettings, as the controller has no window before that.
    SettingsRootView& root() const { return controller->window()->root(); }

    SettingsPaneFixture fixture;
    StateStore stateStore{fixture.folder / "defaults.conf", testing_support::localFileWriter()};
    // The controller works with this very catalogue, so panes a test adds later, before their tab
    // is shown, are still used.
    SettingsPaneCatalogue panes;
    ObservableValue<bool> updateAvailable{false};
    // Declared last because it is built from the members above, and so it is destroyed before
    // them.
    std::unique_ptr<SettingsWindowController> controller = std::make_unique<SettingsWindowController>(
        stateStore, panes, fixture.settings, fixture.appearance, ObservableReader(updateAvailable));
};

TEST_F(SettingsWindowTest, opensOnceAtItsIdealSizeAndIsReusedAfterClosing) {
    EXPECT_EQ(controller->window(), nullptr);
    controller->showSettings(std::nullopt);
    SettingsWindow* const shown = controller->window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), "Nimbrel Settings");
    EXPECT_EQ(shown->size(), QSize(900, 640));
    EXPECT_GE(shown->minimumSizeHint().width(), 760);
    EXPECT_GE(shown->minimumSizeHint().height(), 540);
    EXPECT_TRUE(controller->navigation().isVisible().value());
    EXPECT_EQ(root().navigationTitle(), "General");

    // Closing hides the window but keeps the object, so the pointer taken earlier can be compared
    // after the next showSettings.
    shown->close();
    EXPECT_FALSE(controller->navigation().isVisible().value());
    controller->showSettings(bluetooth);
    EXPECT_EQ(controller->window(), shown);
    EXPECT_EQ(root().navigationTitle(), "Bluetooth");
    // A tab asked for through showSettings is stored just like one picked in the sidebar.
    EXPECT_EQ(stateStore.value(SettingsNavigation::lastSelectedTabKey).toString(), "bluetooth");
}

TEST_F(SettingsWindowTest, showingATabClearsTheSearchAndShowingNoneKeepsIt) {
    controller->showSettings(std::nullopt);
    controller->window()->root().sidebar().searchField()->setText("dur");
    EXPECT_EQ(controller->navigation().searchText().value(), "dur");
    EXPECT_EQ(controller->navigation().selected().value(), battery);
    // Without a tab the call only brings the window up, and the running search stays.
    controller->showSettings(std::nullopt);
    EXPECT_EQ(controller->navigation().searchText().value(), "dur");
    // The search has to be emptied in the navigation and in the field alike, and its end must not
    // bring back the tab selected before it.
    controller->showSettings(updates);
    EXPECT_EQ(controller->navigation().searchText().value(), "");
    EXPECT_EQ(root().sidebar().searchField()->text(), "");
    EXPECT_EQ(controller->navigation().selected().value(), updates);
}

TEST_F(SettingsWindowTest, theSidebarListsTheMatchingTabsInTheirGroupsAndNothingWithoutResults) {
    controller->showSettings(std::nullopt);
    EXPECT_EQ(sidebarRows().size(), 18 + 3) << "three group headers: the first group has none";
    EXPECT_EQ(sidebarRows().front(), "General");
    root().sidebar().searchField()->setText("lock glass");
    // Groups without a matching tab lose their header too, so a single header remains.
    EXPECT_EQ(sidebarRows(), (QStringList{"# Live Activities", "Lock Screen"}));
    EXPECT_EQ(root().navigationTitle(), "Lock Screen");
    root().sidebar().searchField()->setText("zzz");
    EXPECT_TRUE(sidebarRows().isEmpty());
    EXPECT_EQ(root().navigationTitle(), "Search settings");
    // The navigation keeps its selected tab when nothing matches, but the window shows no pane for
    // it.
    EXPECT_EQ(root().pane(), nullptr);
    // The window says so once, over the empty list.
    const QList<SettingsNoResultsView*> placeholders = root().findChildren<SettingsNoResultsView*>();
    EXPECT_EQ(std::ranges::count_if(placeholders, [](const QWidget* shown) { return shown->isVisible(); }), 1);
}

TEST_F(SettingsWindowTest, aClickOnARowSelectsAndKeepsItsTabAndBuildsAFreshPane) {
    int built = 0;
    panes.add(network, [&](const SettingsPaneEnvironment&) {
        ++built;
        return std::make_unique<QLabel>("network pane");
    });
    controller->showSettings(general);
    QListWidget* const list = root().sidebar().tabList();
    const auto rows = sidebarRows();
    // The headers are part of sidebarRows, so an index in it is also the row number in the list.
    list->setCurrentRow(static_cast<int>(rows.indexOf("Network")));
    EXPECT_EQ(controller->navigation().selected().value(), network);
    EXPECT_EQ(stateStore.value(SettingsNavigation::lastSelectedTabKey).toString(), "network");
    EXPECT_EQ(qobject_cast<QLabel*>(root().pane())->text(), "network pane");
    controller->showSettings(general);
    controller->showSettings(network);
    // Network was shown twice, with General in between, and each visit built its own pane.
    EXPECT_EQ(built, 2);
}

// A page taller than the window, as General is, with the search's section at its foot.
TEST_F(SettingsWindowTest, aSearchScrollsThePageToTheSectionItLeadsToAndLeavesTheFocusInTheField) {
    panes.add(general, [](const SettingsPaneEnvironment&) {
        auto form = std::make_unique<SettingsForm>();
        for (const char* heading : {"Autostart", "Idle Activity", "Behavior", "Gestures", "Global shortcut"}) {
            // Five sections of twelve lines each make the page too tall for the window, which
            // keeps the last one out of view at first.
            form->addSection(QString::fromLatin1(heading)).addWidget(new QLabel(QStringLiteral("row\n").repeated(12)));
        }
        return form;
    });
    controller->showSettings(general);
    // A field can hold the keyboard focus only in the active window, and activation arrives
    // through the event loop.
    ASSERT_TRUE(processEventsUntil([&] { return controller->window()->isActiveWindow(); }));
    QLineEdit* const field = root().sidebar().searchField();
    field->setFocus();
    // The headings of the sections wholly in view.
    const auto sectionsInView = [&] {
        // Asks for the pane on each call, since the window may have replaced it in the meantime.
        auto* const form = dynamic_cast<SettingsForm*>(root().pane());
        // Sections are placed in the coordinates of the whole page, so the visible part starts at
        // the scroll bar's value.
        const QRect view(QPoint(0, form->verticalScrollBar()->value()), form->viewport()->size());
        QStringList headings;
        for (const QGroupBox* section : form->widget()->findChildren<QGroupBox*>()) {
            if (view.contains(section->geometry())) headings << section->title();
        }
        return headings;
    };
    // These two make sure the page starts at its top, without which the scrolling below would
    // prove nothing.
    ASSERT_TRUE(sectionsInView().contains("Autostart"));
    ASSERT_FALSE(sectionsInView().contains("Global shortcut"));

    for (const char* query : {"shortcut", "hot key", "hotkey"}) {
        // Ends the previous search and returns to the top, so that each query has to do its own
        // scrolling.
        field->setText(QString());
        dynamic_cast<SettingsForm*>(root().pane())->verticalScrollBar()->setValue(0);
        field->setText(QString::fromLatin1(query));
        EXPECT_TRUE(sectionsInView().contains("Global shortcut")) << query;
        EXPECT_TRUE(field->hasFocus()) << query;
    }
    field->setText(QStringLiteral("gestures"));
    // The section found has to be the first one wholly in view. value(0) gives an empty string if
    // there is none, which fails the check without reading past the list.
    EXPECT_EQ(sectionsInView().value(0), "Gestures");
}

TEST_F(SettingsWindowTest, ctrlFAloneFocusesTheSearchFieldWithItsTextSelected) {
    controller->showSettings(std::nullopt);
    SettingsWindow* const shown = controller->window();
    ASSERT_TRUE(processEventsUntil([&] { return shown->isActiveWindow(); }));
    QLineEdit* const field = root().sidebar().searchField();
    field->setText("sound");
    // Takes the focus away from the field, so that the shortcut has to bring it back.
    root().sidebar().tabList()->setFocus();
    // The cast gives the lone Alt the same type as the two combinations, which a braced list in a
    // range-based for requires.
    for (const auto modifiers : {Qt::ControlModifier | Qt::ShiftModifier, Qt::ControlModifier | Qt::AltModifier,
                                 Qt::KeyboardModifiers(Qt::AltModifier)}) {
        QTest::keyClick(shown, Qt::Key_F, modifiers);
        EXPECT_FALSE(field->hasSelectedText());
    }
    QTest::keyClick(shown, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), "sound");
}

TEST_F(SettingsWindowTest, closingWritesAPendingSettingsChangeAtOnceAndKeepsTheFrame) {
    controller->showSettings(std::nullopt);
    controller->window()->move(40, 30);
    fixture.settings->update([](SettingsSchema& document) { document.general.hapticsEnabled = false; });
    // Read after the change and before closing, while the save is still waiting. The frame goes
    // through another writer, so it does not add to this count.
    const int writes = fixture.files->writes;
    controller->window()->close();
    // The write lands on another thread, hence the polling. Exactly one more write is expected.
    EXPECT_TRUE(testing_support::waitUntil([&] { return fixture.files->writes == writes + 1; }))
        << "written without the save's 0.4 s wait";
    EXPECT_TRUE(stateStore.value(SettingsWindowController::frameKey).isValid());

    // A new controller over the same stores has to find the position in the StateStore, since it
    // knows nothing of the earlier window.
    controller = std::make_unique<SettingsWindowController>(stateStore, panes, fixture.settings, fixture.appearance,
                                                            std::nullopt);
    controller->showSettings(std::nullopt);
    EXPECT_EQ(controller->window()->pos(), QPoint(40, 30));
}

TEST_F(SettingsWindowTest, closingOnAStalledDiskReturnsAtOnceAndItsWritesLandOnceTheDiskMovesOn) {
    testing_support::DiskStall stall(*fixture.files);
    const std::filesystem::path stateFile = fixture.folder / "stalled.conf";
    // Uses the fixture's writer, so the window's frame queues behind the same stalled disk as the
    // settings.
    StateStore stalledState{stateFile, fixture.writer};
    controller = std::make_unique<SettingsWindowController>(stalledState, panes, fixture.settings, fixture.appearance,
                                                            std::nullopt);
    controller->showSettings(std::nullopt);
    // Starts the first write and lets it get stuck, so that the change below is still pending when
    // the window closes.
    fixture.settings->save();
    ASSERT_TRUE(stall.waitUntilStalled());
    fixture.settings->update([](SettingsSchema& document) { document.general.hapticsEnabled = false; });

    // Has to return while the disk is held. The release comes only further down, so a close that
    // waited for the disk would never get there.
    controller->window()->close();
    EXPECT_TRUE(stall.holdsAWriteOnAnotherThreadThan(std::this_thread::get_id()))
        << "closed while the disk still holds the first write";

    stall.release();
    EXPECT_TRUE(fixture.writer->waitUntilWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    // Reads the file itself, not the store's memory. The false value belongs to the second change,
    // so the later write has arrived as well.
    EXPECT_FALSE(
        SettingsMigrator::load(testing_support::fileContent(fixture.settings->fileURL())).general.hapticsEnabled);
    // A second store opened on the file shows that the frame was really written there.
    EXPECT_TRUE(
        StateStore(stateFile, testing_support::localFileWriter()).value(SettingsWindowController::frameKey).isValid());
    // The controller belongs to the fixture and would outlive stalledState, a local of this test,
    // so it is destroyed first.
    controller.reset();
}

TEST_F(SettingsWindowTest, theUpdatesRowAloneCarriesTheBadgeWhileAnUpdateIsKnown) {
    controller->showSettings(std::nullopt);
    const auto badges = [&] {
        int shown = 0;
        for (QLabel* label : root().sidebar().tabList()->findChildren<QLabel*>()) {
            // isVisibleTo also takes hidden parents inside the window into account, so a label
            // that exists without being on show is not counted.
            if (label->accessibleName() == "Update available" && label->isVisibleTo(root().window())) {
                ++shown;
            }
        }
        return shown;
    };
    EXPECT_EQ(badges(), 0);
    updateAvailable.set(true);
    EXPECT_EQ(badges(), 1);
    // Filters the list while the badge is on; the Updates row must still carry it, and only once.
    root().sidebar().searchField()->setText("check for updates");
    EXPECT_EQ(badges(), 1);
    updateAvailable.set(false);
    EXPECT_EQ(badges(), 0);
}

TEST_F(SettingsWindowTest, minimisingHidesTheWindowFromTheNavigation) {
    controller->showSettings(std::nullopt);
    controller->window()->showMinimized();
    // The change of window state is reported through the event loop, so the navigation learns of
    // it a little later.
    EXPECT_TRUE(processEventsUntil([&] { return !controller->navigation().isVisible().value(); }));
    controller->showSettings(std::nullopt);
    EXPECT_TRUE(controller->navigation().isVisible().value());
}

}  // namespace
}  // namespace nimbrel
