// The welcome window on a real X server: only its rounded surface is seen over the windows beneath, the
// keyboard moves its focus ring and closes it, and a person's first run of the program shows it.
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include <QApplication>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include "app/design/AppearanceModel.h"
#include "app/settings/WelcomeView.h"
#include "app/settings/WelcomeWindow.h"
#include "app/settings/WelcomeWindowController.h"
#include "app/shell/ProgramLocation.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "platform/x11/QtX11Connection.h"
#include "tests/app/x11/WindowBeneath.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/app/x11/XwdCapture.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/ProgramUnderTest.h"

namespace nimbrel {
namespace {

using WelcomeWindowOnX11Test = X11Test;

TEST_F(WelcomeWindowOnX11Test, OnlyItsRoundedSurfaceIsSeenOverTheWindowBeneath) {
    const WindowBeneath beneath(QColor(40, 90, 200), QRect(500, 100, 900, 800));
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance(system);
    WelcomeWindow window(appearance, new WelcomeView(appearance, {}));
    const QRect frame(680, 230, 560, 620);
    window.setGeometry(frame);
    window.show();
    // The corners of the window lie outside its rounded surface (radius 28); its middle is the surface.
    const auto onlyTheSurfaceShows = [&] {
        for (const QImage& screen : {screenImage(frame), xwdCapture(frame)}) {
            if (screen.isNull()) return false;
            for (const QPoint corner : {QPoint(2, 2), QPoint(557, 2), QPoint(2, 617), QPoint(557, 617)}) {
                if (QColor(screen.pixel(corner)) != beneath.colour) return false;
            }
            if (QColor(screen.pixel(280, 310)) == beneath.colour) return false;
        }
        return true;
    };
    EXPECT_TRUE(testing_support::processEventsUntil(onlyTheSurfaceShows, 60000));
}

// The window as its controller shows it, settled at once (reduced motion), typed at from the keyboard.
class WelcomeWindowKeyboardOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) return;
        system.changeOptions({.reduceMotion = true});
        controller.show({}, [this] { ++dismissals; });
        window = controller.window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return window->isActiveWindow(); }, 60000))
            << "the window never took the keyboard";
    }

    void press(std::uint32_t symbol) {
        const std::optional<std::uint8_t> keycode = x11KeycodeOf(desktop.connection(), symbol);
        ASSERT_TRUE(keycode) << "no key types " << symbol;
        desktop.pressKeys({*keycode});
        desktop.sync();
        desktop.waitForQt();
    }

    // The window as the screen shows it once its drawing has settled: the same twice in a row.
    QImage settledFrame() {
        const QRect onScreen(window->mapToGlobal(QPoint(0, 0)), window->size());
        QImage frame;
        QImage last;
        EXPECT_TRUE(testing_support::processEventsUntil(
            [&] {
                desktop.sync();
                last = std::exchange(frame, screenImage(onScreen));
                return !frame.isNull() && frame == last;
            },
            60000));
        return frame;
    }

    X11TestDesktop desktop;
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    WelcomeWindowController controller{appearance};
    WelcomeWindow* window = nullptr;
    int dismissals = 0;
};

// Each Tab moves the focus to another control, and the ring moves with it: around the control the focus
// reaches, and (from the second Tab on, once a ring shows) around the one it leaves, the screen changes.
TEST_F(WelcomeWindowKeyboardOnX11Test, EachTabMovesTheFocusRing) {
    // The control and the few pixels around it where its ring stands, in the window.
    const auto ringArea = [&](const QWidget* control) {
        return QRect(control->mapTo(window, QPoint(0, 0)), control->size()).adjusted(-5, -5, 5, 5);
    };
    QImage before = settledFrame();
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        const QWidget* const left = QApplication::focusWidget();
        ASSERT_NE(left, nullptr);
        press(x11_keys::tabKey);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return QApplication::focusWidget() != left; }, 60000))
            << "Tab left the focus on its " << left->metaObject()->className();
        const QWidget* const reached = QApplication::focusWidget();
        const QImage after = settledFrame();
        for (const QWidget* const control : {reached, left}) {
            if (tab == 1 && control == left) continue;
            const QRect area = ringArea(control);
            EXPECT_TRUE(after.copy(area) != before.copy(area))
                << "around its " << control->metaObject()->className() << " the window looks as before the Tab";
        }
        before = after;
    }
}

// Escape dismisses the window wherever Tab has put the focus.
TEST_F(WelcomeWindowKeyboardOnX11Test, EscapeClosesItWhereverTheFocusIs) {
    for (int tabs = 0; tabs <= 2; ++tabs) {
        SCOPED_TRACE(tabs);
        for (int tab = 0; tab < tabs; ++tab)
            press(x11_keys::tabKey);
        const std::string focused = QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                                : "nothing";
        press(x11_keys::escapeKey);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !window->isVisible(); }, 60000))
            << "Escape on " << focused << " left the window open";
        EXPECT_EQ(dismissals, tabs + 1);
        controller.show({}, [this] { ++dismissals; });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return window->isActiveWindow(); }, 60000));
    }
}

// Whether a window on the root titled `title` shows.
bool showsWindowTitled(xcb_connection_t* connection, xcb_window_t root, std::string_view title) {
    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) return false;
    const xcb_window_t* const children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        const X11Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[index]), nullptr));
        const X11Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, children[index], internX11Atom(connection, "_NET_WM_NAME"),
                             internX11Atom(connection, "UTF8_STRING"), 0, 64),
            nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !name) continue;
        const std::string_view shown(static_cast<const char*>(xcb_get_property_value(name.get())),
                                     static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
        if (shown == title) return true;
    }
    return false;
}

// The build tree's program as the run script starts it (a person's run) shows the welcome at its first
// run, as an installed program does.
TEST_F(WelcomeWindowOnX11Test, APersonsFirstRunFromTheBuildTreeShowsIt) {
    ASSERT_TRUE(std::filesystem::exists(testing_support::programPath())) << "build the nimbrel target first";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment =
        testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(ProgramLocation::runScriptVariable), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromStdString(testing_support::programPath().string()), {});
    ASSERT_TRUE(program.waitForStarted(testing_support::conditionDeadlineMs));

    EXPECT_TRUE(
        testing_support::processEventsUntil([&] { return showsWindowTitled(connection, root, "Welcome to Nimbrel"); },
                                            testing_support::conditionDeadlineMs))
        << "no welcome window";
    program.kill();
    program.waitForFinished(testing_support::conditionDeadlineMs);
}

}  // namespace
}  // namespace nimbrel
