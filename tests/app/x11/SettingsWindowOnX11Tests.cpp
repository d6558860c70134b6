// The settings window on a real X server, where another program may destroy its window and the keys
// come from the keyboard.
#include <optional>
#include <string>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/settings/SettingsRootView.h"
#include "app/settings/SettingsSidebar.h"
#include "app/settings/SettingsWindow.h"
#include "app/settings/SettingsWindowController.h"
#include "core/settings/SourceSwitchKey.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "tests/app/settings/SettingsPaneFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/support/LocalFileWriter.h"

namespace nimbrel {
namespace {

using namespace x11_keys;

// The settings window of a controller over the settings panes' fixture.
class SettingsWindowOnX11Test : public X11Test {
protected:
    X11TestDesktop desktop;
    SettingsPaneFixture fixture;
    StateStore stateStore{fixture.folder / "defaults.conf", testing_support::localFileWriter()};
    SettingsPaneCatalogue panes;
    SettingsWindowController controller{stateStore, panes, fixture.settings, fixture.appearance, std::nullopt};
};

// Counts the Escape presses that reach the watched widget.
class EscapeCounter final : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++presses;
        return false;
    }
};

// As `xdotool windowclose` does: the window goes from the server, and the program is told only that it went.
TEST_F(SettingsWindowOnX11Test, ShowsAgainAfterAnotherProgramDestroysItsWindow) {
    const auto shownOnTheServer = [&] {
        const SettingsWindow* const window = controller.window();
        if (window == nullptr || !window->isVisible()) return false;
        return X11PanelBackend::forWindow(static_cast<X11PanelBackend::WindowID>(window->winId()))
            ->isViewable(static_cast<X11PanelBackend::WindowID>(window->winId()));
    };
    controller.showSettings(SettingsTab::sound);
    ASSERT_TRUE(testing_support::processEventsUntil(shownOnTheServer, 60000));

    xcb_destroy_window(desktop.connection(), static_cast<xcb_window_t>(controller.window()->winId()));
    desktop.sync();
    desktop.waitForQt();
    ASSERT_FALSE(shownOnTheServer());
    EXPECT_FALSE(controller.navigation().isVisible().value()) << "the window counts as closed";

    controller.showSettings(std::nullopt);
    EXPECT_TRUE(testing_support::processEventsUntil(shownOnTheServer, 60000));
    EXPECT_EQ(controller.window()->root().navigationTitle(), "Sound") << "the window keeps its tab";
    EXPECT_TRUE(controller.navigation().isVisible().value());
}

// Escape in the search field empties it; a second Escape, on the empty field, closes the window, and so
// does Escape from any other control once the window is shown again.
TEST_F(SettingsWindowOnX11Test, EscapeEmptiesTheSearchFieldThenClosesTheWindow) {
    controller.showSettings(SettingsTab::sound);
    SettingsWindow* const window = controller.window();
    ASSERT_NE(window, nullptr);
    const auto takesTheKeyboard = [&] {
        window->activateWindow();
        return testing_support::processEventsUntil([&] { return window->isActiveWindow(); }, 60000);
    };
    ASSERT_TRUE(takesTheKeyboard()) << "the window never took the keyboard";
    const auto key = [&](std::uint32_t symbol) {
        const std::optional<std::uint8_t> keycode = x11KeycodeOf(desktop.connection(), symbol);
        EXPECT_TRUE(keycode) << "no key types " << symbol;
        return keycode.value_or(0);
    };
    QLineEdit* const field = window->root().sidebar().searchField();
    desktop.pressKeys({key(controlKey), key('f')});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return field->hasFocus(); }, 60000));
    for (const char letter : std::string_view("sound"))
        desktop.pressKeys({key(static_cast<std::uint32_t>(letter))});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return field->text() == "sound"; }, 60000));
    ASSERT_EQ(controller.navigation().searchText().value(), "sound");

    EscapeCounter windowEscapes;
    window->installEventFilter(&windowEscapes);
    desktop.pressKeys({key(escapeKey)});
    desktop.sync();
    desktop.waitForQt();
    EXPECT_EQ(field->text().toStdString(), "");
    EXPECT_EQ(controller.navigation().searchText().value(), "");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(windowEscapes.presses, 0) << "the Escape that empties the field stays there";
    EXPECT_TRUE(window->isVisible());

    desktop.pressKeys({key(escapeKey)});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !window->isVisible(); }, 60000))
        << "the Escape on the empty field left the window open";
    EXPECT_FALSE(controller.navigation().isVisible().value()) << "the window counts as closed";

    controller.showSettings(std::nullopt);
    ASSERT_EQ(controller.window(), window);
    ASSERT_TRUE(takesTheKeyboard()) << "the window shown again never took the keyboard";
    desktop.pressKeys({key(tabKey)});
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return QApplication::focusWidget() != nullptr && QApplication::focusWidget() != field; }, 60000))
        << "Tab left the focus in the search field";
    const std::string focused = QApplication::focusWidget()->metaObject()->className();
    desktop.pressKeys({key(escapeKey)});
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !window->isVisible(); }, 60000))
        << "Escape on a " << focused << " left the window open";
    EXPECT_EQ(controller.window()->root().navigationTitle(), "Sound");
}

// Opened at a source's switch (the island's ways to turn a source on), the window shows where the focus went:
// the switch is drawn with its focus ring, as after a Tab, though no key moved the focus there.
TEST_F(SettingsWindowOnX11Test, OpenedAtASwitchDrawsTheSwitchWithItsFocusRing) {
    const std::string control = sourceSwitchKey(&SourceSettings::timerEnabled);
    panes.add(SettingsTab::sources, [&](const SettingsPaneEnvironment&) {
        auto pane = std::make_unique<QWidget>();
        auto* const switchBox = new QCheckBox(QStringLiteral("Timer"));
        switchBox->setObjectName(QString::fromStdString(control));
        (new QVBoxLayout(pane.get()))->addWidget(switchBox);
        return pane;
    });
    controller.showSetting(SettingsTab::sources, control);
    SettingsWindow* const window = controller.window();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    auto* const switchBox = window->findChild<QCheckBox*>(QString::fromStdString(control));
    ASSERT_NE(switchBox, nullptr);
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return window->isActiveWindow() && switchBox->hasFocus() && !switchBox->visibleRegion().isEmpty(); },
        60000))
        << "the switch never had the focus in the active window";
    const QRect onScreen(switchBox->mapToGlobal(QPoint(0, 0)), switchBox->size());
    // As drawn once the switch's focus is painted: the same twice in a row.
    QImage focused;
    QImage last;
    testing_support::processEventsUntil(
        [&] {
            desktop.sync();
            last = std::exchange(focused, screenImage(onScreen));
            return !focused.isNull() && focused == last;
        },
        60000);

    switchBox->clearFocus();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return screenImage(onScreen) != focused; }, 60000))
        << "the focused switch looks as it does without the focus: no ring";
}

}  // namespace
}  // namespace nimbrel
