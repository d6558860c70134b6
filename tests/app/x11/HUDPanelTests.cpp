// The overlay panel on a real X server: what of it is seen, input transparency, keyboard focus by mode,
// its frame at the top edge, its stacking against full-screen windows, and capture exclusion reported as
// unavailable.
#include "platform/overlay/HUDPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QPainter>
#include <QWidget>

#include "platform/screens/ScreenSpace.h"
#include "platform/x11/QtX11Connection.h"
#include "tests/app/x11/AnotherClient.h"
#include "tests/app/x11/ScreenManagerProcess.h"
#include "tests/app/x11/WindowBeneath.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/support/LogCapture.h"

namespace nimbrel {
namespace {

using Mode = OverlayPanel::InteractionMode;

// On the 1920 × 1080 screen: a panel hanging from the top edge in the middle, in global points, and the
// same rectangle in Qt's (and the X server's) coordinates.
constexpr Rect panelFrame{760, 880, 400, 200};
const QRect panelOnScreen(760, 0, 400, 200);

class HUDPanelTest : public X11Test {
protected:
    // A panel in front of another window of the program that lies under it and has the keyboard focus.
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped()) {
            return;
        }
        below = shownWindow(QRect(600, 0, 700, 400));
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, below->winId(), XCB_CURRENT_TIME);
        panel = std::make_unique<HUDPanel>(panelFrame);
        panel->setOutline(outlineOf(QRect(0, 0, panelOnScreen.width(), panelOnScreen.height())));
        auto content = std::make_unique<PressCounter>();
        island = content.get();
        panel->setContentView(std::move(content));
        panel->orderFront();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return island->isVisible(); }));
        window = static_cast<xcb_window_t>(panel->window().winId());
    }

    bool clickReachesTheIsland() {
        const int islandBefore = island->mousePresses;
        const int belowBefore = below->mousePresses;
        click(panelOnScreen.center().x(), panelOnScreen.center().y());
        EXPECT_TRUE(testing_support::processEventsUntil(
            [&] { return island->mousePresses + below->mousePresses > islandBefore + belowBefore; }));
        return island->mousePresses > islandBefore;
    }

    // Whether a key typed now reaches the island, in the panel that Qt counts as its active window, and
    // not the window beneath.
    bool keyReachesTheIsland() {
        if (!testing_support::processEventsUntil([&] { return panel->window().isActiveWindow(); })) return false;
        island->setFocus();
        const int islandBefore = island->keyPresses;
        const int belowBefore = below->keyPresses;
        typeKey();
        return testing_support::processEventsUntil([&] { return island->keyPresses > islandBefore; }) &&
               below->keyPresses == belowBefore;
    }

    std::unique_ptr<PressCounter> below;
    std::unique_ptr<HUDPanel> panel;
    PressCounter* island = nullptr;
    xcb_window_t window = XCB_WINDOW_NONE;
};

TEST_F(HUDPanelTest, TogglesInputTransparencyOnTheSameWindow) {
    EXPECT_EQ(panel->interactionMode(), Mode::passive);
    EXPECT_EQ(inputRectangles(window), 0) << "a new panel lets everything through";
    EXPECT_FALSE(clickReachesTheIsland());

    panel->setInteractionMode(Mode::pointer);
    EXPECT_EQ(inputRectangles(window), 1);
    EXPECT_TRUE(clickReachesTheIsland());
    EXPECT_FALSE(panel->isKey()) << "a click does not take the keyboard";
    EXPECT_EQ(focusedWindow(), below->winId());

    panel->setInteractionMode(Mode::passive);
    EXPECT_EQ(inputRectangles(window), 0);
    EXPECT_FALSE(clickReachesTheIsland());
    EXPECT_EQ(panel->window().winId(), window) << "never re-created";
}

TEST_F(HUDPanelTest, APassivePanelStillTakesPressesInItsPassiveInputArea) {
    // Around the point the clicks go to (960, 980 in global points), then beside it, then nowhere.
    panel->setPassiveInputArea({910, 950, 100, 60});
    EXPECT_TRUE(clickReachesTheIsland()) << "a press on the island needs no motion before it";
    panel->setPassiveInputArea({760, 1030, 50, 50});
    EXPECT_FALSE(clickReachesTheIsland());
    panel->setPassiveInputArea({});
    EXPECT_FALSE(clickReachesTheIsland());
    // The area is where it is on screen: the panel moving under it keeps the island's press there.
    panel->setPassiveInputArea({910, 950, 100, 60});
    panel->setFrame({760, 820, 400, 200});
    EXPECT_TRUE(clickReachesTheIsland());
}

TEST_F(HUDPanelTest, TakesPressesOnlyWithinItsOutline) {
    // The outline: 200 × 50 at the top middle of the 400 × 200 panel, above the point the clicks go to.
    const QRect outline(100, 0, 200, 50);
    panel->setOutline(outlineOf(outline));
    panel->setInteractionMode(Mode::pointer);
    EXPECT_EQ(shapeRectangles(window, XCB_SHAPE_SK_INPUT), std::vector<QRect>{outline});
    EXPECT_FALSE(clickReachesTheIsland()) << "below the outline the panel lets presses through";

    panel->setOutline(QPainterPath());
    EXPECT_EQ(inputRectangles(window), 0) << "a panel with no outline takes nothing";
}

// Only the outline of the panel is seen: elsewhere the window beneath shows through, whether or not a
// compositing manager runs, and when one starts or ends while the panel is up.
TEST_F(HUDPanelTest, ShowsOnlyItsOutlineOverTheWindowBeneathWithOrWithoutACompositingManager) {
    // The panel comes over another program's window.
    panel->orderOut();
    const WindowBeneath other(QColor(200, 120, 40), QRect(600, 0, 700, 400));
    const QColor beneath = other.colour;
    panel->orderFront();
    panel->setOutline(outlineOf(QRect(100, 0, 200, 50)));
    // On screen: the outline spans x 860–1059 and y 0–49; the panel spans 760–1159 and 0–199.
    const QRect area(760, 0, 400, 200);
    // As the server holds the screen.
    const auto onlyTheOutlineShows = [&] {
        const QImage screen = screenImage(area);
        if (screen.isNull()) return false;
        const auto colour = [&](int x, int y) { return QColor(screen.pixel(x - area.x(), y - area.y())); };
        for (const QPoint outside : {QPoint(770, 10), QPoint(1150, 10), QPoint(960, 60), QPoint(780, 190),
                                     QPoint(1140, 190), QPoint(960, 150)}) {
            if (colour(outside.x(), outside.y()) != beneath) return false;
        }
        return colour(960, 25) == QColor(Qt::black) && colour(870, 5) == QColor(Qt::black);
    };
    EXPECT_TRUE(testing_support::processEventsUntil(onlyTheOutlineShows, 60000)) << "without a compositing manager";
    {
        const CompositingManager compositor(connection);
        EXPECT_TRUE(testing_support::processEventsUntil(onlyTheOutlineShows, 60000)) << "with one";
    }
    EXPECT_TRUE(testing_support::processEventsUntil(onlyTheOutlineShows, 60000)) << "after it ended";

    panel->setOutline(QPainterPath());
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] {
            const QImage screen = screenImage(area);
            return !screen.isNull() && QColor(screen.pixel(200, 25)) == beneath;
        },
        60000))
        << "a panel with no outline shows nothing";
}

// Without a compositing manager, what a change of the outline adds shows the window beneath until the panel
// paints it there, never what the panel held there before (here the backdrop it painted while its outline
// was whole): read before the panel paints, over a window moved under it after it came.
TEST_F(HUDPanelTest, WhatTheOutlineAddsShowsTheWindowBeneathUntilThePanelPaintsIt) {
    panel->orderOut();
    WindowBeneath other(QColor(200, 120, 40), QRect(0, 600, 700, 400));
    panel->orderFront();
    panel->setOutline(outlineOf(QRect(100, 0, 200, 50)));
    other.moveTo(QPoint(600, 0));
    // (960, 25) lies within the small outline, (960, 100) only within the whole panel.
    const QRect area(760, 0, 400, 200);
    const auto colourAt = [&](QPoint point) {
        const QImage screen = screenImage(area);
        return screen.isNull() ? QColor() : QColor(screen.pixel(point - area.topLeft()));
    };
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return colourAt(QPoint(960, 25)) == QColor(Qt::black) && colourAt(QPoint(960, 100)) == other.colour; }));

    panel->setOutline(outlineOf(QRect(0, 0, panelOnScreen.width(), panelOnScreen.height())));
    EXPECT_EQ(colourAt(QPoint(960, 100)), other.colour) << "before the panel paints what the outline added";
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return colourAt(QPoint(960, 100)) == QColor(Qt::black); }))
        << "once it has painted it";
}

// A view that paints itself one colour, or nothing.
class ColourView final : public QWidget {
public:
    std::optional<QColor> colour;

protected:
    void paintEvent(QPaintEvent*) override {
        if (colour) QPainter(this).fillRect(rect(), *colour);
    }
};

// The backdrop is painted only where the panel shows; an area that shows again is painted again, not left
// as it was drawn while it last showed.
TEST_F(HUDPanelTest, AnAreaThatShowsAgainShowsTheBackdropBeneathWhatIsDrawnNow) {
    auto content = std::make_unique<ColourView>();
    ColourView* const view = content.get();
    view->colour = QColor(40, 160, 90);
    panel->setContentView(std::move(content));
    const QRect area(760, 0, 400, 200);
    // (960, 25) lies within the small outline below, (960, 100) only within the whole panel.
    const auto shows = [&](QPoint point, QColor colour) {
        return testing_support::processEventsUntil([&] {
            const QImage screen = screenImage(area);
            return !screen.isNull() && QColor(screen.pixel(point - area.topLeft())) == colour;
        });
    };
    ASSERT_TRUE(shows(QPoint(960, 100), *view->colour));

    panel->setOutline(outlineOf(QRect(100, 0, 200, 50)));
    view->colour.reset();
    view->update();
    ASSERT_TRUE(shows(QPoint(960, 25), Qt::black));

    panel->setOutline(outlineOf(QRect(0, 0, panelOnScreen.width(), panelOnScreen.height())));
    EXPECT_TRUE(shows(QPoint(960, 100), Qt::black));
}

// Under a compositing manager, which draws the panel from the image the X server keeps of its window, what a
// change of the outline adds is clear until the panel paints it: it holds nothing of what the screen showed
// beneath the panel when its window was made (the X server fills a new window's image with that, the window
// beneath here), nor of what the panel showed there while it last showed (the island's previous opening).
// The window's image is read right after the outline is set to grow, before the panel paints.
TEST_F(HUDPanelTest, UnderACompositingManagerWhatTheOutlineAddsIsClearUntilThePanelPaintsIt) {
    panel->orderOut();
    const WindowBeneath other(QColor(200, 120, 40), QRect(600, 0, 700, 400));
    panel->orderFront();
    // (200, 100) of the panel lies only within the whole outline, (200, 25) within the small one too.
    const QPainterPath small = outlineOf(QRect(100, 0, 200, 50));
    const QPainterPath whole = outlineOf(QRect(0, 0, panelOnScreen.width(), panelOnScreen.height()));
    panel->setOutline(small);
    const auto holds = [&](QPoint point) { return pixelOf(static_cast<xcb_window_t>(panel->window().winId()), point); };
    constexpr std::uint32_t clear = 0;

    const CompositingManager compositor(connection);
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return panel->window().testAttribute(Qt::WA_TranslucentBackground);
    })) << "the panel took its window with an alpha channel";
    panel->setOutline(whole);
    EXPECT_EQ(holds(QPoint(200, 100)), clear) << "the window made anew, before the panel paints what the outline added";

    auto content = std::make_unique<ColourView>();
    ColourView* const view = content.get();
    const QColor shown(40, 160, 90);
    view->colour = shown;
    panel->setContentView(std::move(content));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return holds(QPoint(200, 100)) == shown.rgb(); }));

    panel->setOutline(small);
    view->colour.reset();
    view->update();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return holds(QPoint(200, 25)) == QColor(Qt::black).rgb(); }));

    panel->setOutline(whole);
    EXPECT_EQ(holds(QPoint(200, 100)), clear) << "before the panel paints what the outline grew back";
}

// Under a compositing manager, which draws the panel from the image the X server keeps of its window whenever
// it hears of a change, every point within the outline holds what the panel paints there, or its backdrop,
// while a rounded outline grows (each step's added ring takes more than 25 rectangles): never clear, which
// would show the window beneath. The window's image is read right after each step is asked for, before the
// panel has painted again, and once it has.
TEST_F(HUDPanelTest, UnderACompositingManagerAGrowingOutlineShowsThePanelAtEveryPointWithinIt) {
    const CompositingManager compositor(connection);
    ASSERT_TRUE(testing_support::processEventsUntil([&] {
        return panel->window().testAttribute(Qt::WA_TranslucentBackground);
    })) << "the panel took its window with an alpha channel";
    auto content = std::make_unique<ColourView>();
    const QColor shown(40, 160, 90);
    content->colour = shown;
    panel->setContentView(std::move(content));
    const auto holds = [&](QPoint point) {
        return pixelOf(static_cast<xcb_window_t>(panel->window().winId()), point).value_or(0);
    };
    const auto opaque = [](std::uint32_t pixel) { return pixel >> 24 == 0xff; };
    // At the top middle of the 400 × 200 panel.
    const auto rounded = [](int width, int height) {
        QPainterPath path;
        path.addRoundedRect(QRectF(200 - width / 2.0, 0, width, height), 20, 20);
        return path;
    };
    panel->setOutline(rounded(120, 60));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return holds(QPoint(200, 30)) == shown.rgba(); }));

    // Within the first outline, so within every one after it.
    const std::vector<QPoint> within{{200, 0}, {150, 10}, {250, 30}, {200, 55}};
    for (int step = 1; step <= 6; ++step) {
        panel->setOutline(rounded(120 + 40 * step, 60 + 20 * step));
        for (const QPoint point : within)
            EXPECT_TRUE(opaque(holds(point))) << "step " << step << " at " << point.x() << "," << point.y();
    }
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return holds(QPoint(200, 175)) == shown.rgba(); }))
        << "once the panel has painted what the outline added";
}

// The outline is cut along the screen's device pixels at any device pixel ratio: a round outline follows
// its circle row by device row, in as many steps as the circle has at those pixels (cut along points at a
// ratio of 2, its rows would go in pairs, in half as many steps). CTest runs this test a second time at
// that ratio (QT_SCALE_FACTOR=2, "x11_outline_at_ratio_2").
using HUDPanelOutlineTest = X11Test;

TEST_F(HUDPanelOutlineTest, IsCutAlongDevicePixelsAtTheScreensRatio) {
    // A disc of radius 40 points in a 100-point panel at the top of the screen, 100 points from its left.
    const QRect panelInQt(100, 0, 100, 100);
    const WindowBeneath other(QColor(200, 120, 40), QRect(0, 0, 800, 400));
    HUDPanel panel(ScreenSpace::current().toGlobal(QRectF(panelInQt)));
    QPainterPath disc;
    disc.addEllipse(QPointF(50, 50), 40, 40);
    panel.setOutline(disc);
    panel.setInteractionMode(Mode::pointer);
    panel.orderFront();
    const double ratio = panel.window().devicePixelRatioF();
    const QRect area(panelInQt.topLeft() * ratio, panelInQt.size() * ratio);
    const double centre = 50 * ratio;
    const double radius = 40 * ratio;
    // Where the circle crosses the middle of device row `y`: its half width there (0 outside).
    const auto halfWidth = [&](int y) {
        const double dy = y + 0.5 - centre;
        return dy * dy < radius * radius ? std::sqrt(radius * radius - dy * dy) : 0.0;
    };
    int steps = 0;
    const auto rowsFollowTheCircle = [&] {
        const QImage screen = screenImage(area);
        if (screen.isNull()) return false;
        steps = 0;
        std::pair<int, int> above{-1, -1};
        for (int y = 0; y < area.height(); ++y) {
            // The panel shows black from `first` up to `end`.
            int first = -1;
            int end = -1;
            for (int x = 0; x < area.width(); ++x) {
                if (QColor(screen.pixel(x, y)) != QColor(Qt::black)) continue;
                if (first < 0) first = x;
                end = x + 1;
            }
            // Within a few pixels of the circle as it crosses this row or a neighbouring one (the outline
            // is a polygon through whole pixels).
            constexpr double tolerance = 2.5;
            const double narrowest = std::min({halfWidth(y - 1), halfWidth(y), halfWidth(y + 1)});
            const double widest = std::max({halfWidth(y - 1), halfWidth(y), halfWidth(y + 1)});
            const bool shown = first >= 0;
            if (shown && (first < centre - widest - tolerance || end > centre + widest + tolerance)) return false;
            if (narrowest > tolerance &&
                (!shown || first > centre - narrowest + tolerance || end < centre + narrowest - tolerance))
                return false;
            if (std::pair(first, end) != above) ++steps;
            above = {first, end};
        }
        return true;
    };
    EXPECT_TRUE(testing_support::processEventsUntil(rowsFollowTheCircle, 60000))
        << "at a device pixel ratio of " << ratio;
    EXPECT_GE(steps, 0.9 * radius) << "at a device pixel ratio of " << ratio;
    const auto window = static_cast<xcb_window_t>(panel.window().winId());
    EXPECT_EQ(shapeRectangles(window, XCB_SHAPE_SK_INPUT), shapeRectangles(window, XCB_SHAPE_SK_BOUNDING))
        << "the panel takes the pointer on every pixel it shows";
}

// In keyboard mode the panel takes the keys by taking the focus, and holds nothing of the keyboard
// itself: another client (a screen locker) can grab it meanwhile. The focus goes back to the window that
// had it when the panel gives the keyboard back or is ordered out.
TEST_F(HUDPanelTest, TakesTheFocusOnlyInKeyboardModeLeavingTheKeyboardFreeAndGivesItBack) {
    for (const Mode mode : {Mode::passive, Mode::pointer}) {
        panel->setInteractionMode(mode);
        EXPECT_FALSE(panel->makeKey());
        EXPECT_FALSE(panel->isKey());
        EXPECT_EQ(focusedWindow(), below->winId());
    }

    panel->setInteractionMode(Mode::keyboard);
    ASSERT_TRUE(panel->makeKey());
    EXPECT_TRUE(panel->isKey());
    EXPECT_EQ(focusedWindow(), window);
    EXPECT_TRUE(keyboardIsFree()) << "the panel holds the keyboard from other clients";
    EXPECT_TRUE(keyReachesTheIsland());

    panel->resignKey();
    EXPECT_FALSE(panel->isKey());
    EXPECT_EQ(focusedWindow(), below->winId());

    ASSERT_TRUE(panel->makeKey());
    panel->orderOut();
    EXPECT_FALSE(panel->isOrderedIn());
    EXPECT_EQ(focusedWindow(), below->winId());
    EXPECT_FALSE(panel->makeKey()) << "a panel that is ordered out";
}

// While another client holds the keyboard, the panel takes the focus all the same, so that the keys
// reach it once that grab ends.
TEST_F(HUDPanelTest, TakesTheFocusWhileAnotherClientHoldsTheKeyboardAndGivesItBack) {
    panel->setInteractionMode(Mode::keyboard);
    {
        const AnotherClientsKeyboardGrab menu;
        ASSERT_TRUE(menu.held());
        ASSERT_TRUE(panel->makeKey());
        EXPECT_TRUE(panel->isKey());
        EXPECT_EQ(focusedWindow(), window);
    }
    EXPECT_TRUE(keyReachesTheIsland()) << "once the other grab ended";

    panel->resignKey();
    EXPECT_FALSE(panel->isKey());
    EXPECT_EQ(focusedWindow(), below->winId()) << "back to the window that had it";
}

// A compositing manager that starts while the panel has the keyboard has the panel's native window made
// anew; the new window takes the focus as the old one had it, and gives it back to the window that had it
// before the panel took it.
TEST_F(HUDPanelTest, KeepsTheKeysWhenACompositingManagerStartsAndGivesThemBackAfter) {
    panel->setInteractionMode(Mode::keyboard);
    ASSERT_TRUE(panel->makeKey());
    const CompositingManager compositor(connection);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return panel->window().winId() != window; }, 60000));

    EXPECT_TRUE(panel->isKey());
    EXPECT_EQ(focusedWindow(), panel->window().winId());
    EXPECT_TRUE(keyReachesTheIsland());
    panel->resignKey();
    EXPECT_EQ(focusedWindow(), below->winId());
}

TEST_F(HUDPanelTest, GivesFocusToThePointerWhenTheWindowThatHadItIsGone) {
    panel->setInteractionMode(Mode::keyboard);
    ASSERT_TRUE(panel->makeKey());
    below.reset();

    panel->resignKey();

    EXPECT_EQ(focusedWindow(), X11PanelBackend::pointerRoot);
}

// Another program's window that takes the focus from the open panel keeps it: the panel does not take it
// back when the island's mode is applied again, only once it has given the keyboard back (the island
// closed) and is asked again.
TEST_F(HUDPanelTest, LeavesTheKeysToAnotherProgramsWindowThatTookThemUntilItIsAskedAnew) {
    panel->setInteractionMode(Mode::keyboard);
    ASSERT_TRUE(panel->makeKey());
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return panel->window().isActiveWindow(); }));
    const AnotherClientsWindow started(QRect(100, 100, 300, 200));
    started.takeFocus();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !panel->window().isActiveWindow(); }));

    EXPECT_FALSE(panel->makeKey());
    EXPECT_EQ(focusedWindow(), started.id());
    panel->resignKey();
    EXPECT_EQ(focusedWindow(), started.id()) << "giving back what the panel no longer has";

    ASSERT_TRUE(panel->makeKey()) << "asked anew";
    EXPECT_TRUE(keyReachesTheIsland());
}

TEST_F(HUDPanelTest, StandsExactlyWhereItIsPutOverTheTopEdge) {
    EXPECT_EQ(panel->frame(), panelFrame);
    EXPECT_EQ(panel->window().geometry(), panelOnScreen);

    const Rect aboveTheTop{700, 1000, 520, 100};
    panel->setFrame(aboveTheTop);
    EXPECT_EQ(panel->frame(), aboveTheTop);
    EXPECT_TRUE(testing_support::processEventsUntil([&] {
        xcb_get_geometry_reply_t* const geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const bool placed = geometry != nullptr && geometry->x == 700 && geometry->y == -20 && geometry->width == 520 &&
                            geometry->height == 100;
        std::free(geometry);
        return placed;
    })) << "the X server has the window 20 pixels above the top edge";
}

// A window standing in for another program's full-screen window, announced as the active window the
// way a window manager announces it.
class FullScreenWindow {
public:
    FullScreenWindow(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {
        window_.setGeometry(0, 0, 1920, 1080);
        window_.show();
        testing_support::processEventsUntil([&] { return window_.isVisible(); });
        const xcb_window_t id = static_cast<xcb_window_t>(window_.winId());
        const xcb_atom_t fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &fullScreen);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
                            1, &id);
        xcb_flush(connection_);
    }

    xcb_window_t id() const { return static_cast<xcb_window_t>(window_.winId()); }
    // Another window becomes active.
    void deactivate() const {
        const xcb_window_t none = XCB_WINDOW_NONE;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32,
                            1, &none);
        xcb_flush(connection_);
    }
    // The same window leaves full screen.
    void leaveFullScreen() const {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id(), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 0,
                            nullptr);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t atom(const char* name) const { return internX11Atom(connection_, name); }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    QWidget window_;
};

TEST_F(HUDPanelTest, StaysAboveFullScreenWindowsOnlyWhenItShowsInFullScreen) {
    const auto panelIsAbove = [&](xcb_window_t other) {
        const std::vector<xcb_window_t> order = stackingOrder();
        return std::ranges::find(order, window) > std::ranges::find(order, other);
    };
    FullScreenWindow fullScreen(connection, root);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !panelIsAbove(fullScreen.id()); }))
        << "the full-screen window was raised over the panel";

    panel->orderFront();
    EXPECT_TRUE(panelIsAbove(fullScreen.id())) << "shows in full screen unless told otherwise";

    panel->applyFullscreenBehavior(false);
    EXPECT_FALSE(panelIsAbove(fullScreen.id()));
    EXPECT_TRUE(panelIsAbove(below->winId())) << "just beneath the full-screen window, above the rest";

    fullScreen.leaveFullScreen();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return panelIsAbove(fullScreen.id()); }))
        << "the active window left full screen";

    panel->applyFullscreenBehavior(true);
    FullScreenWindow another(connection, root);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !panelIsAbove(another.id()); }));
    panel->orderFront();
    EXPECT_TRUE(panelIsAbove(another.id()));
    panel->applyFullscreenBehavior(false);
    EXPECT_FALSE(panelIsAbove(another.id()));
    another.deactivate();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return panelIsAbove(another.id()); }))
        << "another window became active";
}

// A panel that does not show in full screen holds no keys while a full-screen window covers it: the
// active full-screen window gets them, and keeps them when the island's mode is applied again.
TEST_F(HUDPanelTest, GivesTheKeysToTheFullScreenWindowThatCoversIt) {
    panel->applyFullscreenBehavior(false);
    panel->setInteractionMode(Mode::keyboard);
    ASSERT_TRUE(panel->makeKey());
    FullScreenWindow fullScreen(connection, root);

    ASSERT_TRUE(testing_support::processEventsUntil([&] { return focusedWindow() == fullScreen.id(); }))
        << "the covered panel kept the keys";
    EXPECT_FALSE(panel->isKey());
    EXPECT_FALSE(panel->makeKey());
    EXPECT_EQ(focusedWindow(), fullScreen.id());
}

TEST_F(HUDPanelTest, ReportsCaptureExclusionAsUnavailableAndSaysSoOnce) {
    testing_support::LogCapture log;
    panel->setExcludedFromScreenCapture(true);
    HUDPanel(panelFrame).setExcludedFromScreenCapture(true);

    EXPECT_FALSE(panel->isExcludedFromScreenCapture());
    const auto lines = std::ranges::count_if(log.lines(), [](const testing_support::LogLine& line) {
        return line.category == "com.nimbrel.app.windowing" &&
               line.message.find("screen-capture exclusion is not available") != std::string::npos;
    });
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace nimbrel
