// The built `nimbrel` program on the test's own X server: what it draws at the top of the screen, read
// back from the server, and what a click there does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "platform/hotkey/X11KeySymbols.h"
#include "platform/x11/QtX11Connection.h"
#include "tests/app/x11/AnotherClient.h"
#include "tests/app/x11/ScreenManagerProcess.h"
#include "tests/app/x11/TestTrayHost.h"
#include "tests/app/x11/WindowBeneath.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/support/ConditionWait.h"
#include "tests/support/ProgramUnderTest.h"
#include "tests/support/TestSoundServer.h"

namespace nimbrel {
namespace {

using namespace x11_keys;

using testing_support::processEventsUntil;
using testing_support::programPath;

// The island's dark body against the white desktop: the bounding box of the dark pixels at the top of
// the screen, near its horizontal centre.
std::optional<QRect> islandIn(const QImage& screen) {
    QRect box;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* const row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (qRed(row[x]) < 60 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60) box |= QRect(x, y, 1, 1);
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional(box);
}

bool centred(const QRect& island) {
    return std::abs(island.center().x() - 960) <= 2;
}

// The island's body is as wide as the dark span of its middle row (the fillets of a square top flare out
// above it; its content is lighter, inside the span).
int bodyWidth(const QImage& screen, const QRect& island) {
    int first = -1;
    int last = -1;
    for (int x = island.left(); x <= island.right(); ++x) {
        if (qGray(screen.pixel(x, island.center().y())) >= 60) continue;
        if (first < 0) first = x;
        last = x;
    }
    return first < 0 ? 0 : last - first + 1;
}

// The open island: 360 wide, less the fillets of 16.92 points of its square top.
bool isOpen(const QImage& screen, const QRect& island) {
    return centred(island) && island.height() > 100 && std::abs(bodyWidth(screen, island) - 326) <= 3;
}

bool isCompact(const QRect& island) {
    return centred(island) && island.height() < 40;
}

// The page dots: light grey marks side by side in the open island's bottom band, as (left, width) in the
// first row that shows at least three; the current page's dot is the widest. A focus ring round a dot, in
// the accent colour, is no mark.
std::vector<std::pair<int, int>> pageDots(const QImage& screen, const QRect& island) {
    for (int y = island.bottom() - 24; y <= island.bottom(); ++y) {
        std::vector<std::pair<int, int>> dots;
        for (int x = island.left() + 40; x < island.right() - 40; ++x) {
            const QRgb pixel = screen.pixel(x, y);
            if (qGray(pixel) <= 15 || qBlue(pixel) > qRed(pixel) + 40) continue;
            if (dots.empty() || dots.back().first + dots.back().second != x) {
                dots.emplace_back(x, 1);
            } else {
                ++dots.back().second;
            }
        }
        if (dots.size() >= 3) return dots;
    }
    return {};
}

// The keyboard focus ring that `now` shows over `before` in the island: the box of the pixels that
// changed, when they are enough to be a ring, mostly in a blue accent, and leave the box's inside as it
// was (the control they go round).
std::optional<QRect> focusRingIn(const QImage& before, const QImage& now, const QRect& island) {
    const auto changedAt = [&](int x, int y) {
        const QColor was = before.pixelColor(x, y);
        const QColor is = now.pixelColor(x, y);
        return std::abs(was.red() - is.red()) + std::abs(was.green() - is.green()) + std::abs(was.blue() - is.blue()) >=
               40;
    };
    QRect box;
    int changed = 0;
    int accent = 0;
    for (int y = island.top(); y <= island.bottom(); ++y) {
        for (int x = island.left(); x <= island.right(); ++x) {
            if (!changedAt(x, y)) continue;
            box |= QRect(x, y, 1, 1);
            ++changed;
            const QColor is = now.pixelColor(x, y);
            if (is.blue() > is.red() + 60) ++accent;
        }
    }
    if (changed < 40 || accent * 10 < changed * 8 || box.width() < 20 || box.height() < 20) return std::nullopt;
    // Clear of the ring's rounded corners.
    const QRect inside = box.adjusted(8, 8, -8, -8);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (changedAt(x, y)) return std::nullopt;
        }
    }
    return box;
}

class IslandOnScreenTest : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(std::filesystem::exists(programPath())) << "build the nimbrel target first";
        // A white desktop, so that the island's dark body stands out.
        const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const std::uint32_t white = screen->white_pixel;
        xcb_change_window_attributes(connection, root, XCB_CW_BACK_PIXEL, &white);
        xcb_clear_area(connection, 0, root, 0, 0, 0, 0);
        xcb_flush(connection);
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(testing_support::conditionDeadlineMs);
        }
        if (connection != nullptr) {
            xcb_delete_property(connection, root, internX11Atom(connection, "_NET_WORKAREA"));
            xcb_flush(connection);
        }
    }

    // The window manager's work area: the screen less the desktop's panels.
    void setWorkArea(const QRect& area) const {
        const std::uint32_t values[] = {static_cast<std::uint32_t>(area.x()), static_cast<std::uint32_t>(area.y()),
                                        static_cast<std::uint32_t>(area.width()),
                                        static_cast<std::uint32_t>(area.height())};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, internX11Atom(connection, "_NET_WORKAREA"),
                            XCB_ATOM_CARDINAL, 32, 4, values);
        xcb_flush(connection);
    }

    // Runs the program on the test's X server; without a scenario it plays its built-in demo on the
    // server's pointer.
    void launch(const QStringList& arguments) {
        auto environment = testing_support::programEnvironmentIn(home.path().toStdString(), QStringLiteral("xcb"));
        if (!soundServer.empty())
            environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromStdString(soundServer));
        program.setProcessEnvironment(environment);
        program.setProgram(QString::fromStdString(programPath().string()));
        program.setArguments(arguments);
        program.start();
        ASSERT_TRUE(program.waitForStarted(testing_support::conditionDeadlineMs));
    }

    void launchScenario(const std::string& scenario) {
        const std::filesystem::path file = std::filesystem::path(home.path().toStdString()) / "scenario.json";
        std::ofstream(file) << scenario;
        launch({QStringLiteral("--scenario"), QString::fromStdString(file.string())});
    }

    // The top 600 rows of the screen as the server holds them (the open island with the Now page's
    // overview stands about 400 tall).
    QImage screenshot() const { return screenImage(QRect(0, 0, 1920, 600)); }

    // Waits until the island drawn on screen satisfies `condition`; the last screen is kept in `shot`.
    // The screen is read some ten times a second: more often, reading it would take a loaded machine's
    // time from the program the test waits for.
    std::optional<QRect> waitForIsland(const std::function<bool(const QRect&)>& condition) {
        std::optional<QRect> island;
        processEventsUntil([&] {
            shot = screenshot();
            island = islandIn(shot);
            if (island && condition(*island)) return true;
            QThread::msleep(100);
            return false;
        });
        if (island && condition(*island)) return island;
        if (island) {
            ADD_FAILURE() << "last island seen: " << island->x() << "," << island->y() << " " << island->width() << "x"
                          << island->height() << ", body " << bodyWidth(shot, *island);
        }
        return std::nullopt;
    }

    // The pointer comes to rest on the island, then clicks it: the island opens, and its page dots come
    // in with the content.
    std::optional<QRect> clickOpen() {
        moveTo(960, 12);
        QThread::msleep(300);
        clickInPlace();
        return waitForIsland(
            [&](const QRect& island) { return isOpen(shot, island) && pageDots(shot, island).size() >= 3; });
    }

    // Runs the program beside the test's tray until its compact island shows and its icon is docked.
    void launchDocked(TestTrayHost& tray) {
        launch({});
        ASSERT_TRUE(waitForIsland(isCompact));
        ASSERT_TRUE(processEventsUntil([&] { return tray.dockedWindow().has_value(); })) << "the icon never docked";
    }

    // Whether the island stands open (or compact), through some ten screens in a row; `onEachScreen` (if
    // any) sees every screen read on the way, in `shot`.
    bool standsThroughTenScreens(bool open, const std::function<void()>& onEachScreen = {}) {
        int screensAsSaid = 0;
        return waitForIsland([&](const QRect& island) {
                   if (onEachScreen) onEachScreen();
                   const bool asSaid = open ? isOpen(shot, island) : isCompact(island);
                   screensAsSaid = asSaid ? screensAsSaid + 1 : 0;
                   return screensAsSaid >= 10;
               })
            .has_value();
    }

    // The island opened with the hot key, which takes the keyboard; the hot key is typed again every two
    // seconds until the program, still starting, has taken it.
    std::optional<QRect> openWithHotKey() {
        int reads = 0;
        return waitForIsland([&](const QRect& island) {
            if (isCompact(island) && reads++ % 20 == 0) typeKeys({controlKey, superKey, ' '});
            return isOpen(shot, island);
        });
    }

    // Waits until the open island's page dots, at rest, mark the page at `index` (the widest dot).
    bool waitForMarkedPage(std::size_t index) {
        std::optional<std::size_t> marked;
        const bool seen = waitForIsland([&](const QRect& island) {
                              if (!centred(island) || std::abs(bodyWidth(shot, island) - 326) > 3) return false;
                              const std::vector<std::pair<int, int>> dots = pageDots(shot, island);
                              if (dots.size() != 4) return false;
                              const auto widest =
                                  std::ranges::max_element(dots, {}, [](const auto& dot) { return dot.second; });
                              marked = static_cast<std::size_t>(widest - dots.begin());
                              return marked == index && widest->second >= 8;
                          }).has_value();
        if (!seen) ADD_FAILURE() << "the dots mark page " << (marked ? static_cast<int>(*marked) : -1);
        return seen;
    }

    // Waits for the focus ring round a control of the island at `island`, against the island without
    // one in `before`; `other` than the ring given.
    std::optional<QRect> waitForRing(const QImage& before, const QRect& island,
                                     const std::optional<QRect>& other = {}) {
        std::optional<QRect> ring;
        processEventsUntil([&] {
            ring = focusRingIn(before, screenshot(), island);
            if (ring && ring != other) return true;
            QThread::msleep(100);
            return false;
        });
        return ring && ring != other ? ring : std::nullopt;
    }

    // Keys typed on the keyboard: pressed in the order given, let go in the reverse order.
    void typeKeys(std::initializer_list<std::uint32_t> symbols) const {
        std::vector<std::uint8_t> keycodes;
        for (const std::uint32_t symbol : symbols) {
            const std::optional<std::uint8_t> keycode = x11KeycodeOf(connection, symbol);
            if (!keycode) ADD_FAILURE() << "no key types " << symbol;
            keycodes.push_back(keycode.value_or(0));
        }
        for (const std::uint8_t keycode : keycodes)
            xcb_test_fake_input(connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        for (auto keycode = keycodes.rbegin(); keycode != keycodes.rend(); ++keycode)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, *keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
        xcb_flush(connection);
    }

    // The screen (or its `area`) once two reads in a row are the same (the island has come to rest).
    QImage steadyScreen(const QRect& area = QRect(0, 0, 1920, 600)) {
        QImage last = screenImage(area);
        processEventsUntil([&] {
            QThread::msleep(150);
            const QImage now = screenImage(area);
            return std::exchange(last, now) == now;
        });
        return last;
    }

    // Another program puts the pointer there: the server moves it without any motion of the hand.
    void warpTo(int x, int y) const {
        xcb_warp_pointer(connection, XCB_WINDOW_NONE, root, 0, 0, 0, 0, static_cast<std::int16_t>(x),
                         static_cast<std::int16_t>(y));
        xcb_flush(connection);
    }

    QTemporaryDir home;
    QProcess program;
    QImage shot;
    // The address of the sound server the program talks to; empty: none it can reach.
    std::string soundServer;
};

TEST_F(IslandOnScreenTest, TheCompactIslandHangsAtTheTopCentreAndGrowsIntoAPeek) {
    launchScenario(R"([{"at": 2, "set": {"sendTestEvent": true}}])");
    // Its leading wing shows the date, faded in once the island stands: the top row of the red weekday.
    const auto weekdayTop = [&](const QRect& island) -> std::optional<int> {
        for (int y = island.top(); y <= island.bottom(); ++y) {
            for (int x = island.left(); x < island.center().x(); ++x) {
                if (qRed(shot.pixel(x, y)) > qGreen(shot.pixel(x, y)) + 60) return y;
            }
        }
        return std::nullopt;
    };
    // The collapsed island without a housing: 210 × 26 under the top edge, its square top flaring into
    // the edge with fillets of 6.11 points, so its body is 210 - 2 × 6.11 wide.
    const auto compact = waitForIsland([&](const QRect& island) {
        return centred(island) && island.top() == 0 && std::abs(bodyWidth(shot, island) - 198) <= 3 &&
               std::abs(island.height() - 26) <= 2 && weekdayTop(island).has_value();
    });
    shot.save(QStringLiteral("/tmp/nimbrel-island-compact.png"));
    ASSERT_TRUE(compact) << "the compact island never stood at the top centre with the weekday on it";
    // The red weekday keeps the album tile's inset from the top edge.
    EXPECT_GE(weekdayTop(*compact).value_or(0) - compact->top(), 2) << "the weekday stands at the top edge";

    // Without a housing the peek is a card 280 × 34, rounded on all four corners.
    const auto peek = waitForIsland([&](const QRect& island) {
        return centred(island) && std::abs(bodyWidth(shot, island) - 280) <= 3 && std::abs(island.height() - 34) <= 2;
    });
    shot.save(QStringLiteral("/tmp/nimbrel-island-peek.png"));
    ASSERT_TRUE(peek) << "no peek wider and taller than the compact island";
}

TEST_F(IslandOnScreenTest, AClickOnTheIslandOpensTheExpandedPanelWithItsPageDotsAndAClickElsewhereClosesIt) {
    // On the desktop, and in the demo on the simulated system: the person's hand drives both.
    for (const QStringList& arguments : {QStringList(), QStringList{QStringLiteral("--demo")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        launch(arguments);
        ASSERT_TRUE(waitForIsland(centred));
        const auto expanded = clickOpen();
        shot.save(QStringLiteral("/tmp/nimbrel-island-expanded.png"));
        EXPECT_TRUE(expanded) << "the island did not open with a row of page dots at its bottom";
        click(700, 500);
        EXPECT_TRUE(waitForIsland(isCompact)) << "a click elsewhere left the island open";
        program.kill();
        program.waitForFinished(testing_support::conditionDeadlineMs);
    }
}

TEST_F(IslandOnScreenTest, AClickOnAPageDotTurnsThePageAndTheIslandStaysOpen) {
    launch({});
    ASSERT_TRUE(waitForIsland(centred));
    const auto open = clickOpen();
    ASSERT_TRUE(open) << "the island did not open with its page dots";
    const std::vector<std::pair<int, int>> dots = pageDots(shot, *open);
    const auto widest = [](const std::vector<std::pair<int, int>>& row) {
        return std::ranges::max_element(row, {}, [](const auto& dot) { return dot.second; }) - row.begin();
    };
    ASSERT_EQ(widest(dots), 0) << "the first page is not the current one";

    // The last dot is clicked: its page becomes the current one, and the island, resized to that page
    // (the shelf, empty, is shorter), stays open through several frames in a row.
    const int lastDot = dots.back().first + dots.back().second / 2;
    int dotRow = open->bottom() - 24;
    while (dotRow < open->bottom() && qGray(shot.pixel(lastDot, dotRow)) <= 15)
        ++dotRow;
    click(lastDot, dotRow);
    int openFrames = 0;
    const auto turned = waitForIsland([&](const QRect& island) {
        const bool openOnAnotherPage = centred(island) && std::abs(bodyWidth(shot, island) - 326) <= 3 &&
                                       std::abs(island.height() - open->height()) > 10;
        openFrames = openOnAnotherPage ? openFrames + 1 : 0;
        return openFrames >= 10;
    });
    shot.save(QStringLiteral("/tmp/nimbrel-island-last-page.png"));
    EXPECT_TRUE(turned) << "the click on the page dot closed the island or did not turn the page";
}

TEST_F(IslandOnScreenTest, EveryClickOnTheRestingPointerOpensTheIslandAgainAfterAClickElsewhereClosedIt) {
    launch({});
    ASSERT_TRUE(waitForIsland(centred));
    // The person comes to the island a while after start-up.
    QThread::msleep(2000);
    // The pointer leaves the open island by the hand, then put far away by another program, then by the hand.
    for (const bool warped : {false, true, false}) {
        SCOPED_TRACE(warped ? "left by a warp" : "left by the hand");
        moveTo(960, 12);
        QThread::msleep(300);
        clickInPlace();
        ASSERT_TRUE(waitForIsland([&](const QRect& island) { return isOpen(shot, island); }))
            << "the island did not open";
        // A click far away closes the island; the hand then brings the pointer back to the very spot it
        // last rested on.
        if (warped) {
            warpTo(700, 500);
        } else {
            moveTo(700, 500);
        }
        QThread::msleep(100);
        clickInPlace();
        ASSERT_TRUE(waitForIsland(isCompact)) << "a click elsewhere left the island open";
        QThread::msleep(500);
    }
}

TEST_F(IslandOnScreenTest, AClickRightAfterThePointerIsPutOnTheIslandOpensIt) {
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    // The pointer rests far away, then another program (or a touch) puts it on the island and the
    // click follows at once, with no motion of the hand between.
    moveTo(700, 500);
    QThread::msleep(300);
    warpTo(960, 12);
    clickInPlace();
    EXPECT_TRUE(waitForIsland([&](const QRect& island) { return isOpen(shot, island); }))
        << "the click went to the window below the island";
}

// The island opened with the hot key takes the keyboard: each Tab puts a ring in the accent colour round
// another of its controls, and a click takes the ring away.
TEST_F(IslandOnScreenTest, EachTabRingsAnotherControlOfTheIslandTheHotKeyOpenedUntilAClick) {
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    const auto open = openWithHotKey();
    ASSERT_TRUE(open) << "the hot key did not open the island";
    const QImage before = steadyScreen();

    QRect ringed;
    for (int press = 1; press <= 3; ++press) {
        typeKeys({tabKey});
        const std::optional<QRect> ring = waitForRing(before, *open, ringed);
        screenshot().save(QStringLiteral("/tmp/nimbrel-island-focus-ring-%1.png").arg(press));
        ASSERT_TRUE(ring) << "Tab " << press << " drew no ring round another control";
        ringed = *ring;
    }

    // Beside the date at the top of the Now page, where nothing takes a click.
    click(open->center().x() + 110, open->top() + 50);
    EXPECT_TRUE(processEventsUntil([&] {
        const QImage now = screenshot();
        if (now.copy(ringed.adjusted(-2, -2, 2, 2)) == before.copy(ringed.adjusted(-2, -2, 2, 2))) return true;
        QThread::msleep(100);
        return false;
    })) << "the ring stayed after a click";
}

// The island the hot key opened, used by keys alone. Shift+Tab from the island goes to the Now page's
// dot, then to the page's last control, its link to the System page. From that ringed control Right
// turns the page (and does not move the focus within the page); Ctrl+Page Up turns it back, and Enter
// follows the link. From the page's dot, where the focus then is, Ctrl+Page Down and Left turn it too.
TEST_F(IslandOnScreenTest, EnterActivatesTheRingedControlAndKeysTurnThePageFromAnyControl) {
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    const auto open = openWithHotKey();
    ASSERT_TRUE(open) << "the hot key did not open the island";
    ASSERT_TRUE(waitForMarkedPage(0));
    const QImage now = steadyScreen();
    typeKeys({shiftKey, tabKey});
    const std::optional<QRect> dot = waitForRing(now, *open);
    ASSERT_TRUE(dot) << "Shift+Tab drew no ring round the page's dot";
    typeKeys({shiftKey, tabKey});
    const std::optional<QRect> link = waitForRing(now, *open, dot);
    ASSERT_TRUE(link) << "Shift+Tab drew no ring round the page's last control";
    screenshot().save(QStringLiteral("/tmp/nimbrel-island-ringed-link.png"));
    typeKeys({rightKey});
    ASSERT_TRUE(waitForMarkedPage(1)) << "Right on the ringed link did not turn the page";
    typeKeys({controlKey, pageUpKey});
    ASSERT_TRUE(waitForMarkedPage(0));

    // The focus came back with the page to its dot: the link is the control before it.
    typeKeys({shiftKey, tabKey});
    ASSERT_TRUE(processEventsUntil([&] {
        if (focusRingIn(now, screenshot(), *open) == link) return true;
        QThread::msleep(100);
        return false;
    })) << "Shift+Tab from the dot did not ring the link again";
    typeKeys({returnKey});
    ASSERT_TRUE(waitForMarkedPage(2)) << "Enter did not follow the ringed link to the System page";
    typeKeys({controlKey, pageDownKey});
    EXPECT_TRUE(waitForMarkedPage(3));
    typeKeys({leftKey});
    EXPECT_TRUE(waitForMarkedPage(2));
}

// The Shelf's "Add…" dialog, opened from the keyboard with keypad Enter and closed with Escape, gives
// the keyboard back to the island: Tab rings a control again, and Escape closes the island.
TEST_F(IslandOnScreenTest, TheKeyboardComesBackToTheIslandWhenItsAddDialogCloses) {
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    ASSERT_TRUE(openWithHotKey()) << "the hot key did not open the island";
    for (int page = 1; page <= 3; ++page) {
        typeKeys({controlKey, pageDownKey});
        ASSERT_TRUE(waitForMarkedPage(static_cast<std::size_t>(page)));
    }
    const QRect shelf = *islandIn(shot);
    const QImage before = steadyScreen();
    const xcb_window_t focusBefore = focusedWindow();
    // The page's dot, then its last control: one that adds files.
    typeKeys({shiftKey, tabKey});
    const std::optional<QRect> dot = waitForRing(before, shelf);
    ASSERT_TRUE(dot) << "Shift+Tab drew no ring round the page's dot";
    typeKeys({shiftKey, tabKey});
    ASSERT_TRUE(waitForRing(before, shelf, dot)) << "Shift+Tab drew no ring round the page's last control";

    typeKeys({keypadEnterKey});
    xcb_window_t dialog = XCB_WINDOW_NONE;
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = focusedWindow();
        return dialog != focusBefore && dialog != root && dialog != XCB_WINDOW_NONE &&
               dialog != XCB_INPUT_FOCUS_POINTER_ROOT;
    })) << "keypad Enter opened no dialog that took the keyboard";
    typeKeys({escapeKey});
    EXPECT_TRUE(processEventsUntil([&] { return focusedWindow() != dialog; })) << "the dialog kept the keyboard";
    typeKeys({tabKey});
    EXPECT_TRUE(waitForRing(before, shelf)) << "Tab drew no ring after the dialog";
    typeKeys({escapeKey});
    EXPECT_TRUE(waitForIsland(isCompact)) << "Escape did not close the island after the dialog";
}

// The root's children, bottom to top.
std::vector<xcb_window_t> rootChildren(xcb_connection_t* connection, xcb_window_t root) {
    const X11Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) return {};
    const xcb_window_t* const children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The windows on the root that no window manager handles (the island's panels, a menu), by where they
// stand, while they show.
std::map<xcb_window_t, QRect> shownOverrideRedirectWindows(xcb_connection_t* connection, xcb_window_t root) {
    std::map<xcb_window_t, QRect> windows;
    for (const xcb_window_t child : rootChildren(connection, root)) {
        const X11Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, child), nullptr));
        const X11Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && attributes->override_redirect != 0 &&
            geometry) {
            windows.emplace(child, QRect(geometry->x, geometry->y, geometry->width, geometry->height));
        }
    }
    return windows;
}

// Under a window manager the island the hot key opened takes the keys from the active window, and once
// Escape closes it the keyboard is that window's again, and the window manager has it active.
TEST_F(IslandOnScreenTest, TheIslandGivesTheKeysBackToTheActiveWindowWhenItCloses) {
    X11TestDesktop desktop;
    const WindowManager windowManager(connection);
    const std::uint32_t editor = desktop.createWindow(std::string_view("editor\0Editor\0", 14));
    xcb_map_window(desktop.connection(), editor);
    // Asked again now and then until the window manager has taken the window in.
    int checks = 0;
    ASSERT_TRUE(processEventsUntil([&] {
        if (checks++ % 20 == 0) desktop.askToActivate(editor);
        return activeWindow() == editor && focusedWindow() == editor;
    })) << "the window manager did not activate the window";
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    const auto open = openWithHotKey();
    ASSERT_TRUE(open) << "the hot key did not open the island";
    const QImage before = steadyScreen();

    typeKeys({tabKey});
    EXPECT_TRUE(waitForRing(before, *open)) << "Tab drew no ring";
    typeKeys({escapeKey});
    EXPECT_TRUE(waitForIsland(isCompact)) << "Escape did not close the island";
    EXPECT_TRUE(processEventsUntil([&] { return activeWindow() == editor && focusedWindow() == editor; }))
        << "the keyboard did not go back to the window that had it";
}

// The island the hot key opened takes the keys without holding the keyboard from the desktop: meanwhile
// another client (a screen locker) can grab the keyboard and the window manager's key bindings run, while
// Tab and Escape still reach the island.
TEST_F(IslandOnScreenTest, TheOpenIslandLeavesTheKeyboardToAScreenLockerAndTheWindowManagersBindings) {
    const std::filesystem::path folder = home.path().toStdString();
    const std::filesystem::path ran = folder / "binding-ran";
    const std::filesystem::path configuration = folder / "openbox.xml";
    std::ofstream(configuration) << R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="W-F12"><action name="Execute"><command>touch )"
                                 << ran.string() << R"(</command></action></keybind>
  </keyboard>
</openbox_config>
)";
    const WindowManager windowManager(connection, QString::fromStdString(configuration.string()));
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    const auto open = openWithHotKey();
    ASSERT_TRUE(open) << "the hot key did not open the island";

    EXPECT_TRUE(keyboardIsFree()) << "another client could not grab the keyboard";
    typeKeys({superKey, f12Key});
    EXPECT_TRUE(processEventsUntil([&] { return std::filesystem::exists(ran); }))
        << "the window manager's key binding did not run";
    const QImage before = steadyScreen();
    typeKeys({tabKey});
    EXPECT_TRUE(waitForRing(before, *open)) << "Tab drew no ring";
    typeKeys({escapeKey});
    EXPECT_TRUE(waitForIsland(isCompact)) << "Escape did not close the island";
}

// A window the person starts full-screen while the island the hot key opened stands open gets what is
// typed, whether the island shows over full-screen windows (it stays in front, without the keys) or not
// (it goes beneath the window).
class FullScreenOverTheIslandTest : public IslandOnScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FullScreenOverTheIslandTest, AFullScreenWindowStartedOverTheOpenIslandGetsWhatIsTyped) {
    const bool showInFullscreen = GetParam();
    const WindowManager windowManager(connection);
    launchScenario(std::string(R"([{"at": 0, "set": {"editSettings": {"displays": {"showInFullscreen": )") +
                   (showInFullscreen ? "true" : "false") + "}}}}]");
    ASSERT_TRUE(waitForIsland(isCompact));
    ASSERT_TRUE(openWithHotKey()) << "the hot key did not open the island";

    AnotherClientsWindow started(QRect(0, 0, 1920, 1080), AnotherClientsWindow::State::fullScreen);
    ASSERT_TRUE(processEventsUntil([&] { return activeWindow() == started.id(); }))
        << "the window manager did not activate the window";
    // Typed until the window has a key, as the person goes on typing into the window just started.
    int typed = 0;
    EXPECT_TRUE(processEventsUntil([&] {
        if (typed++ % 500 == 0) typeKeys({tabKey});
        return started.keyPresses() > 0;
    })) << "the keys did not reach the full-screen window";
    // The pointer passing over the island, which applies its mode again, leaves the keys there.
    moveTo(960, 12);
    QThread::msleep(300);
    moveTo(960, 700);
    const int before = started.keyPresses();
    typeKeys({tabKey});
    EXPECT_TRUE(processEventsUntil([&] { return started.keyPresses() > before; }))
        << "the keys left the full-screen window";
}

INSTANTIATE_TEST_SUITE_P(ShowInFullscreen, FullScreenOverTheIslandTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "InFront" : "Beneath"; });

// The tray's menu, opened over the island the hot key opened and closed with Escape, gives the keys back
// to the island: Tab rings a control, and the next Escape closes the island.
TEST_F(IslandOnScreenTest, TheOpenIslandHasTheKeysAgainAfterTheTrayMenuClosesWithEscape) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    ASSERT_NO_FATAL_FAILURE(launchDocked(tray));
    const auto open = openWithHotKey();
    ASSERT_TRUE(open) << "the hot key did not open the island";
    const QImage before = steadyScreen();

    const std::map<xcb_window_t, QRect> shown = shownOverrideRedirectWindows(connection, root);
    const auto menuShows = [&] {
        return std::ranges::any_of(shownOverrideRedirectWindows(connection, root),
                                   [&](const auto& window) { return !shown.contains(window.first); });
    };
    desktop.movePointer(tray.iconCentre().x(), tray.iconCentre().y());
    desktop.click(3);
    ASSERT_TRUE(processEventsUntil(menuShows)) << "the icon's menu never showed";
    typeKeys({escapeKey});
    ASSERT_TRUE(processEventsUntil([&] { return !menuShows(); })) << "Escape did not close the menu";
    ASSERT_TRUE(standsThroughTenScreens(true)) << "the island closed with the menu";

    typeKeys({tabKey});
    EXPECT_TRUE(waitForRing(before, *open)) << "Tab drew no ring after the menu";
    typeKeys({escapeKey});
    EXPECT_TRUE(waitForIsland(isCompact)) << "Escape did not close the island after the menu";
}

TEST_F(IslandOnScreenTest, TheIslandFollowsTheWorkAreaWhenADesktopPanelComesAndGoes) {
    launch({});
    ASSERT_TRUE(waitForIsland([](const QRect& island) { return isCompact(island) && island.top() == 0; }));
    // A desktop panel 30 pixels tall docks at the top edge: the screen stays, the work area shrinks.
    setWorkArea(QRect(0, 30, 1920, 1050));
    EXPECT_TRUE(waitForIsland([](const QRect& island) { return isCompact(island) && island.top() == 30; }))
        << "the island stayed under the desktop panel";
    setWorkArea(QRect(0, 0, 1920, 1080));
    EXPECT_TRUE(waitForIsland([](const QRect& island) { return isCompact(island) && island.top() == 0; }))
        << "the island stayed below the desktop panel that went";
}

// The tray's menu, opened with the pointer on the program's icon in the desktop's tray: its first item
// opens the closed island and closes the open one, picked with the pointer as the person picks it.
TEST_F(IslandOnScreenTest, TheTrayMenusFirstItemPickedWithThePointerOpensAndClosesTheIsland) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    ASSERT_NO_FATAL_FAILURE(launchDocked(tray));

    for (const bool wasOpen : {false, true}) {
        SCOPED_TRACE(wasOpen ? "Hide Island" : "Show Island");
        // The press on the icon is no click outside the island: the open island stays open under the menu.
        const std::map<xcb_window_t, QRect> before = shownOverrideRedirectWindows(connection, root);
        desktop.movePointer(tray.iconCentre().x(), tray.iconCentre().y());
        desktop.click(3);
        QRect menu;
        ASSERT_TRUE(processEventsUntil([&] {
            for (const auto& [window, frame] : shownOverrideRedirectWindows(connection, root)) {
                if (!before.contains(window)) menu = frame;
            }
            return !menu.isNull();
        })) << "the icon's menu never showed";
        ASSERT_TRUE(
            waitForIsland([&](const QRect& island) { return wasOpen ? isOpen(shot, island) : isCompact(island); }));
        // The first item's middle, 11 pixels under the menu's top.
        desktop.movePointer(menu.center().x(), menu.top() + 11);
        desktop.click(1);
        EXPECT_TRUE(standsThroughTenScreens(!wasOpen)) << "the island did not do what the item said";
        shot.save(wasOpen ? QStringLiteral("/tmp/nimbrel-tray-hide-island.png")
                          : QStringLiteral("/tmp/nimbrel-tray-show-island.png"));
    }
}

// A click with the left button on the icon does what the menu's first item does: it opens the closed
// island and closes the open one.
TEST_F(IslandOnScreenTest, TheTrayIconClickedWithTheLeftButtonOpensAndClosesTheIsland) {
    X11TestDesktop desktop;
    TestTrayHost tray(desktop);
    ASSERT_NO_FATAL_FAILURE(launchDocked(tray));
    desktop.movePointer(tray.iconCentre().x(), tray.iconCentre().y());
    for (const bool wasOpen : {false, true}) {
        SCOPED_TRACE(wasOpen ? "open" : "closed");
        desktop.click(1);
        EXPECT_TRUE(standsThroughTenScreens(!wasOpen)) << "the click on the icon did not open or close the island";
        shot.save(wasOpen ? QStringLiteral("/tmp/nimbrel-tray-click-closed.png")
                          : QStringLiteral("/tmp/nimbrel-tray-click-opened.png"));
    }
}

// A shown window of the program: where it stands on the root, whether it is one no window manager
// handles (override-redirect), and whether it carries an icon image (_NET_WM_ICON).
struct ProgramWindow {
    xcb_window_t id = XCB_WINDOW_NONE;
    QRect frame;
    bool overrideRedirect = false;
    bool carriesIcon = false;
};

// The program's shown windows larger than a few pixels.
std::vector<ProgramWindow> programWindows(xcb_connection_t* connection, xcb_window_t root) {
    std::vector<ProgramWindow> windows;
    const xcb_atom_t iconAtom = internX11Atom(connection, "_NET_WM_ICON");
    for (const xcb_window_t child : rootChildren(connection, root)) {
        const X11Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, child), nullptr));
        const X11Reply<xcb_get_property_reply_t> wmClass(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, child, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
        const X11Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, child), nullptr));
        const X11Reply<xcb_get_property_reply_t> icon(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, child, iconAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        const bool ours = wmClass && std::string_view(static_cast<const char*>(xcb_get_property_value(wmClass.get())),
                                                      xcb_get_property_value_length(wmClass.get()))
                                         .starts_with("nimbrel");
        if (ours && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry && geometry->width > 20 &&
            geometry->height > 20) {
            windows.push_back({.id = child,
                               .frame = QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                               .overrideRedirect = attributes->override_redirect != 0,
                               .carriesIcon = icon && xcb_get_property_value_length(icon.get()) > 0});
        }
    }
    return windows;
}

// How many points of the panel at `panel`, every eight pixels, lie clear of the island in `screen` (past
// its antialiased edge) and do not show the window beneath, of the colour `beneath`.
int cloudedPointsBeyondTheIsland(const QImage& screen, const QRect& panel, const QColor& beneath) {
    const QRect island = islandIn(screen).value_or(QRect()).adjusted(-3, -3, 3, 3);
    int clouded = 0;
    for (int y = panel.top(); y <= panel.bottom() && y < screen.height(); y += 8) {
        for (int x = panel.left(); x <= panel.right(); x += 8) {
            if (!island.contains(x, y) && screen.pixel(x, y) != beneath.rgb()) ++clouded;
        }
    }
    return clouded;
}

class ProgramOverAWindowTest : public IslandOnScreenTest {
protected:
    // The island's panel: the program's override-redirect window at the top centre.
    std::optional<ProgramWindow> islandPanel() const {
        const std::vector<ProgramWindow> windows = programWindows(connection, root);
        const auto panel = std::ranges::find_if(
            windows, [](const ProgramWindow& shown) { return shown.overrideRedirect && shown.frame.contains(960, 5); });
        return panel != windows.end() ? std::optional(*panel) : std::nullopt;
    }

    // How many screens read while the island opens, stands open, closes and stands compact show something of
    // the panel at `panel` beyond the island, over a window beneath of the colour `beneath`.
    int cloudedScreensThroughAnOpeningAndClosing(const QRect& panel, const QColor& beneath) {
        int cloudedScreens = 0;
        const auto countClouded = [&] {
            if (cloudedPointsBeyondTheIsland(shot, panel, beneath) > 0) ++cloudedScreens;
        };
        moveTo(960, 12);
        QThread::msleep(300);
        clickInPlace();
        EXPECT_TRUE(standsThroughTenScreens(true, countClouded)) << "the island did not open";
        click(700, 700);
        EXPECT_TRUE(standsThroughTenScreens(false, countClouded)) << "the island did not close";
        return cloudedScreens;
    }
    // Whether the corners of every window of the program, where it draws nothing, show the window beneath
    // on the screen as the server holds it.
    bool cornersShowTheWindowBeneath(const WindowBeneath& beneath) {
        const std::vector<ProgramWindow> windows = programWindows(connection, root);
        if (windows.empty()) return false;
        const QRect screenArea(0, 0, 1920, 1080);
        const QImage screen = screenImage(screenArea);
        if (screen.isNull()) return false;
        for (const ProgramWindow& shown : windows) {
            const QRect& window = shown.frame;
            const QRect inset = window.adjusted(2, 2, -2, -2) & screenArea;
            for (const QPoint corner : {inset.topLeft(), inset.topRight(), inset.bottomLeft(), inset.bottomRight()}) {
                if (QColor(screen.pixel(corner)) != beneath.colour) {
                    lastMiss = QStringLiteral("%1,%2 of a window at %3,%4 %5x%6")
                                   .arg(corner.x())
                                   .arg(corner.y())
                                   .arg(window.x())
                                   .arg(window.y())
                                   .arg(window.width())
                                   .arg(window.height());
                    return false;
                }
            }
        }
        return true;
    }

    void expectTheWindowBeneathAroundTheProgram(const WindowBeneath& beneath, const char* when) {
        EXPECT_TRUE(processEventsUntil([&] { return cornersShowTheWindowBeneath(beneath); }))
            << when << ": " << lastMiss.toStdString();
    }

    QString lastMiss;
};

TEST_F(ProgramOverAWindowTest, TheIslandShowsOnlyItselfOverTheWindowBeneathInEveryModeWithOrWithoutACompositor) {
    const WindowBeneath beneath(QColor(200, 120, 40), QRect(0, 0, 1920, 1080));
    launchScenario(R"([{"at": 4, "set": {"sendTestEvent": true}}])");
    ASSERT_TRUE(waitForIsland(isCompact));
    expectTheWindowBeneathAroundTheProgram(beneath, "compact");
    ASSERT_TRUE(waitForIsland(
        [&](const QRect& island) { return centred(island) && std::abs(bodyWidth(shot, island) - 280) <= 3; }));
    expectTheWindowBeneathAroundTheProgram(beneath, "peek");
    ASSERT_TRUE(clickOpen());
    expectTheWindowBeneathAroundTheProgram(beneath, "open");
    {
        const CompositingManager compositor(connection);
        expectTheWindowBeneathAroundTheProgram(beneath, "open, a compositing manager started");
        click(700, 700);
        ASSERT_TRUE(waitForIsland(isCompact));
        expectTheWindowBeneathAroundTheProgram(beneath, "compact, with the compositing manager");
    }
    expectTheWindowBeneathAroundTheProgram(beneath, "compact, the compositing manager ended");
}

TEST_F(ProgramOverAWindowTest, TheLockCardShowsOnlyItselfOverTheWindowBeneath) {
    const WindowBeneath beneath(QColor(40, 160, 90), QRect(0, 0, 1920, 1080));
    launchScenario(R"([{"at": 0, "set": {"startTimer": 300}}, {"at": 1, "set": {"screenLocked": true}}])");
    // The island and the card.
    EXPECT_TRUE(processEventsUntil([&] { return programWindows(connection, root).size() >= 2; }))
        << "the lock card never came";
    expectTheWindowBeneathAroundTheProgram(beneath, "locked");
}

// A compositing manager that casts shadows, as desktops commonly run one.
struct ShadowingCompositor {
    const char* name;
    QString program;
    QStringList arguments;
};

constexpr const char* picomSampleConfiguration = "/usr/share/doc/picom/examples/picom.sample.conf";

// picom with the sample configuration it ships, which many desktops copy (Xvfb has no vertical blank to
// wait for), picom casting shadows with no rule at all, and xcompmgr with shadows of its own.
std::vector<ShadowingCompositor> shadowingCompositors() {
    return {{"picom with its sample configuration",
             QStringLiteral("picom"),
             {QStringLiteral("--config"), QString::fromLatin1(picomSampleConfiguration), QStringLiteral("--no-vsync")}},
            {"picom with shadows and no rule",
             QStringLiteral("picom"),
             {QStringLiteral("--config"), QStringLiteral("/dev/null"), QStringLiteral("--shadow"),
              QStringLiteral("--no-vsync")}},
            {"xcompmgr -c", QStringLiteral("xcompmgr"), {QStringLiteral("-c")}}};
}

// Under compositing managers that cast shadows, nothing of the island's panel shows beyond the island over
// the window beneath, compact and open, through the transitions and at rest, and the island looks as it
// does without one.
TEST_F(ProgramOverAWindowTest, NothingBeyondTheIslandShowsUnderCompositingManagersThatCastShadows) {
    ASSERT_TRUE(std::filesystem::exists(picomSampleConfiguration)) << "scripts/install-deps.sh installs picom";
    const WindowBeneath beneath(Qt::white, QRect(0, 0, 1920, 1080));
    // Another window, whose shadow tells that the compositing manager draws shadows.
    const WindowBeneath shadowed(Qt::black, QRect(300, 800, 40, 40));
    launch({});
    ASSERT_TRUE(standsThroughTenScreens(false));
    const QImage alone = steadyScreen();
    const std::optional<QRect> compactIsland = islandIn(alone);
    ASSERT_TRUE(compactIsland);
    const std::optional<ProgramWindow> panel = islandPanel();
    ASSERT_TRUE(panel);
    ASSERT_EQ(cloudedPointsBeyondTheIsland(alone, panel->frame, beneath.colour), 0) << "without a compositing manager";

    for (const ShadowingCompositor& compositor : shadowingCompositors()) {
        SCOPED_TRACE(compositor.name);
        const CompositingManager running(connection, compositor.program, compositor.arguments);
        EXPECT_TRUE(processEventsUntil([&] {
            const QImage beside = screenImage(QRect(296, 820, 1, 1));
            return !beside.isNull() && beside.pixel(0, 0) != QColor(Qt::white).rgb();
        })) << "no shadow of another window";
        int clouded = 0;
        EXPECT_TRUE(waitForIsland([&](const QRect&) {
            clouded = cloudedPointsBeyondTheIsland(shot, panel->frame, beneath.colour);
            return clouded == 0 && shot.copy(*compactIsland) == alone.copy(*compactIsland);
        })) << clouded
            << " points beyond the compact island clouded, or the island looks otherwise";
        EXPECT_EQ(cloudedScreensThroughAnOpeningAndClosing(panel->frame, beneath.colour), 0)
            << "screens with something beyond the island";
    }
}

// Under compositing managers, every frame of a peek, an opening and a closing shows the island within its
// outline, never the window beneath: read within the compact island's body, which lies within every outline
// the island takes on the way, every few milliseconds (the island itself some ten times a second, to tell
// when the change is over).
TEST_F(ProgramOverAWindowTest, EveryFrameOfAPeekAnOpeningAndAClosingShowsTheIslandUnderCompositingManagers) {
    ASSERT_TRUE(std::filesystem::exists(picomSampleConfiguration)) << "scripts/install-deps.sh installs picom";
    const WindowBeneath beneath(QColor(200, 120, 40), QRect(0, 0, 1920, 1080));
    const QRect body(880, 0, 160, 12);
    // How many frames show the window beneath within the body until the island on screen is `done`.
    const auto framesShowingTheWindowBeneath = [&](const std::function<bool(const QRect&)>& done) {
        int frames = 0;
        QElapsedTimer sinceIslandRead;
        sinceIslandRead.start();
        EXPECT_TRUE(processEventsUntil([&] {
            const QImage frame = screenImage(body);
            bool showsBeneath = false;
            for (int y = 0; y < frame.height() && !showsBeneath; ++y) {
                for (int x = 0; x < frame.width() && !showsBeneath; ++x)
                    showsBeneath = frame.pixel(x, y) == beneath.colour.rgb();
            }
            if (showsBeneath) ++frames;
            QThread::msleep(4);
            if (sinceIslandRead.elapsed() < 100) return false;
            sinceIslandRead.restart();
            shot = screenshot();
            const std::optional<QRect> island = islandIn(shot);
            return island && done(*island);
        })) << "the island never came to what was asked";
        return frames;
    };
    // Done once the island has stood as asked through three reads in a row.
    const auto standing = [&](bool open) {
        return [this, open, reads = 0](const QRect& island) mutable {
            reads = (open ? isOpen(shot, island) : isCompact(island)) ? reads + 1 : 0;
            return reads >= 3;
        };
    };
    for (const ShadowingCompositor& compositor : shadowingCompositors()) {
        SCOPED_TRACE(compositor.name);
        const CompositingManager running(connection, compositor.program, compositor.arguments);
        launchScenario(R"([{"at": 4, "set": {"sendTestEvent": true}}])");
        ASSERT_TRUE(waitForIsland(isCompact));
        ASSERT_TRUE(processEventsUntil([&] {
            const QImage beside = screenImage(QRect(700, 5, 1, 1));
            return !beside.isNull() && beside.pixel(0, 0) == beneath.colour.rgb();
        })) << "the window beneath does not show beside the island";
        bool peeked = false;
        EXPECT_EQ(framesShowingTheWindowBeneath([&](const QRect& island) {
                      peeked = peeked || (centred(island) && std::abs(bodyWidth(shot, island) - 280) <= 3);
                      return peeked && isCompact(island);
                  }),
                  0)
            << "frames of the peek";
        for (int opening = 1; opening <= 2; ++opening) {
            moveTo(960, 12);
            QThread::msleep(300);
            clickInPlace();
            EXPECT_EQ(framesShowingTheWindowBeneath(standing(true)), 0) << "frames of opening " << opening;
            click(700, 700);
            EXPECT_EQ(framesShowingTheWindowBeneath(standing(false)), 0) << "frames of closing " << opening;
        }
        program.kill();
        program.waitForFinished(testing_support::conditionDeadlineMs);
    }
}

// Windows that come beneath the island's panel after it was made show all around the island: a window
// mapped over the panel, with the panel then raised above it, and a window moved under the panel's
// rectangle; without a compositing manager, with one started and with it stopped again. Without one, every
// screen read while the island opens and closes over them shows them too.
TEST_F(ProgramOverAWindowTest, WindowsThatComeBeneathThePanelLaterShowAllAroundTheIsland) {
    launch({});
    ASSERT_TRUE(standsThroughTenScreens(false));
    const std::optional<ProgramWindow> panel = islandPanel();
    ASSERT_TRUE(panel);
    // The panel is raised (as `xdotool windowraise` does) at each screen read: a compositing manager's start
    // or end may bring another native window.
    const auto raiseThePanel = [&] {
        if (const std::optional<ProgramWindow> shown = islandPanel()) {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection, shown->id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_flush(connection);
        }
    };
    const auto expectOnlyTheIslandOver = [&](const QColor& beneath, const char* what) {
        int clouded = 0;
        EXPECT_TRUE(waitForIsland([&](const QRect& island) {
            clouded = cloudedPointsBeyondTheIsland(shot, panel->frame, beneath);
            raiseThePanel();
            return isCompact(island) && clouded == 0;
        })) << clouded
            << " points beyond the compact island clouded over " << what;
    };
    struct Phase {
        const char* name;
        bool compositing;
    };
    std::optional<CompositingManager> compositor;
    for (const Phase phase :
         {Phase{"without a compositing manager", false}, Phase{"a compositing manager started", true},
          Phase{"the compositing manager stopped", false}}) {
        SCOPED_TRACE(phase.name);
        if (phase.compositing) {
            compositor.emplace(connection);
        } else {
            compositor.reset();
        }
        const WindowBeneath over(Qt::white, QRect(0, 0, 1920, 1080));
        const WindowBeneath moved(QColor(200, 120, 40), QRect(0, 600, 600, 480));
        raiseThePanel();
        expectOnlyTheIslandOver(over.colour, "a window mapped over the panel, the panel raised");
        moved.moveTo(panel->frame.topLeft() - QPoint(60, 0));
        expectOnlyTheIslandOver(moved.colour, "a window moved under the panel");
        if (!phase.compositing) {
            EXPECT_EQ(cloudedScreensThroughAnOpeningAndClosing(panel->frame, moved.colour), 0)
                << "screens with something beyond the island over the window moved under the panel";
        }
    }
}

// The program's icon is set once the island's windows are made (rendered for the island's panel, which
// no window manager lists, it was work of the start); the settings window, which another launch brings
// up, carries it.
TEST_F(IslandOnScreenTest, TheSettingsWindowCarriesTheProgramsIcon) {
    launch({});
    ASSERT_TRUE(waitForIsland(centred));
    QProcess secondLaunch;
    secondLaunch.setProcessEnvironment(program.processEnvironment());
    secondLaunch.start(program.program(), {});
    ASSERT_TRUE(secondLaunch.waitForFinished(testing_support::conditionDeadlineMs)) << "the second launch stayed";
    EXPECT_TRUE(processEventsUntil([&] {
        return std::ranges::any_of(programWindows(connection, root), [](const ProgramWindow& window) {
            return !window.overrideRedirect && window.carriesIcon;
        });
    })) << "no settings window with the program's icon";
}

// The yellow of a warning symbol drawn on the island's black, at full strength or antialiased: red and
// green alike, well clear of the timer's orange, and little blue.
bool warningYellow(QRgb pixel) {
    return qRed(pixel) >= 120 && qGreen(pixel) * 100 >= qRed(pixel) * 75 && qBlue(pixel) * 3 < qRed(pixel);
}

// Started in safe mode, the System page says so in a notice at its top, a yellow pause symbol beside
// its lines of text, and then stands still: no spinner turns for a source that will not start.
TEST_F(IslandOnScreenTest, InSafeModeTheSystemPageSaysSoAtItsTopAndNothingOnItWaits) {
    launch({QStringLiteral("--safe-mode")});
    ASSERT_TRUE(waitForIsland(isCompact));
    ASSERT_TRUE(openWithHotKey()) << "the hot key did not open the island";
    for (int page = 1; page <= 2; ++page) {
        typeKeys({controlKey, pageDownKey});
        ASSERT_TRUE(waitForMarkedPage(static_cast<std::size_t>(page)));
    }
    const std::optional<QRect> island = islandIn(shot);
    ASSERT_TRUE(island);
    const QRect top(island->left(), island->top(), island->width(), island->height() / 4);
    std::optional<QPoint> symbol;
    int textPixels = 0;
    processEventsUntil([&] {
        const QImage now = screenImage(top);
        symbol.reset();
        textPixels = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (!symbol && warningYellow(now.pixel(x, y))) symbol = QPoint(x, y);
                // Light grey or white ink right of the symbol, within the notice's height.
                if (symbol && x > symbol->x() + 12 && std::abs(y - symbol->y()) < 60 && qGray(now.pixel(x, y)) > 150 &&
                    !warningYellow(now.pixel(x, y)))
                    ++textPixels;
            }
        }
        if (symbol && textPixels >= 100) return true;
        QThread::msleep(100);
        return false;
    });
    EXPECT_TRUE(symbol) << "no yellow pause symbol at the top of the System page";
    EXPECT_GE(textPixels, 100) << "no text beside the safe mode symbol";
    // Still through ten reads in a row, well over a turn of a spinner (0.8 s, a spoke every 0.1 s).
    int stillReads = 0;
    QImage last = screenImage(*island);
    EXPECT_TRUE(processEventsUntil([&] {
        QThread::msleep(150);
        const QImage now = screenImage(*island);
        stillReads = std::exchange(last, now) == now ? stillReads + 1 : 0;
        return stillReads >= 10;
    })) << "something on the System page kept moving";
    last.save(QStringLiteral("/tmp/nimbrel-safe-mode-system-page.png"));
}

// The program on a sound server of the test's own with three outputs, "One" (the default), "Two" and
// "Three"; the island opened with the hot key on the System page, the keyboard on its output picker.
class OutputPickerOnScreenTest : public IslandOnScreenTest {
protected:
    void SetUp() override {
        IslandOnScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!sound.start(
                {QStringLiteral("module-null-sink sink_name=three sink_properties=device.description=Three")})) {
            GTEST_SKIP() << "no sound server for this test: " << sound.failure();
        }
        soundServer = sound.address();
        launch({});
        ASSERT_TRUE(waitForIsland(isCompact));
        island = openWithHotKey();
        ASSERT_TRUE(island) << "the hot key did not open the island";
        for (int page = 1; page <= 2; ++page) {
            typeKeys({controlKey, pageDownKey});
            ASSERT_TRUE(waitForMarkedPage(static_cast<std::size_t>(page)));
        }
        island = islandIn(shot);
        const QImage before = steadyScreen();
        // From the page's dot: the Bluetooth notice, which leads to the settings, then the picker.
        typeKeys({tabKey});
        const std::optional<QRect> notice = waitForRing(before, *island);
        ASSERT_TRUE(notice) << "Tab drew no ring round the page's first control";
        // The picker's own look changes with the focus, so no ring alone shows round it: the one round the
        // notice goes (its upper half, clear of the picker's ring below).
        typeKeys({tabKey});
        const QRect around(notice->topLeft(), QSize(notice->width(), notice->height() / 2));
        ASSERT_TRUE(processEventsUntil([&] {
            if (screenshot().copy(around) == before.copy(around)) return true;
            QThread::msleep(100);
            return false;
        })) << "Tab did not move the ring on from the notice";
        pickerTitle = QRect(notice->left(), notice->bottom() + 4, notice->width() / 2, notice->height() * 3 / 4);
    }

    // Return on the picker: its menu shows. Its frame, or none when no menu came.
    std::optional<QRect> openMenu() {
        const std::vector<ProgramWindow> before = programWindows(connection, root);
        typeKeys({returnKey});
        std::optional<QRect> menu;
        processEventsUntil([&] {
            for (const ProgramWindow& window : programWindows(connection, root)) {
                const bool shownBefore = std::ranges::any_of(
                    before, [&](const ProgramWindow& earlier) { return earlier.frame == window.frame; });
                if (window.overrideRedirect && !shownBefore) menu = window.frame;
            }
            if (menu) return true;
            QThread::msleep(100);
            return false;
        });
        return menu;
    }

    // Down `downs` times in the open menu at `frame`, then Return; waits until the menu has gone.
    bool pick(int downs, const QRect& frame) {
        for (int down = 0; down < downs; ++down)
            typeKeys({downKey});
        typeKeys({returnKey});
        return processEventsUntil([&] {
            if (std::ranges::none_of(programWindows(connection, root),
                                     [&](const ProgramWindow& window) { return window.frame == frame; })) {
                return true;
            }
            QThread::msleep(100);
            return false;
        });
    }

    // What the sound server answers to `pactl` with these arguments, white space trimmed.
    std::string asked(const QStringList& arguments) const {
        std::string answer;
        if (!sound.pactl(arguments, &answer)) return "(pactl failed)";
        return QString::fromStdString(answer).trimmed().toStdString();
    }

    bool becomesDefault(const std::string& sink) {
        return processEventsUntil([&] {
            if (asked({QStringLiteral("get-default-sink")}) == sink) return true;
            QThread::msleep(100);
            return false;
        });
    }

    // Waits until the picker's title reads otherwise than in `before` and is drawn white, as while the
    // picker can be used: while a switch runs the title is dimmed (and the glyph left of it is not).
    bool showsAnotherUsableTitle(const QImage& before) {
        const auto grey = [](QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}); };
        const auto light = [&](const QImage& row, int x) {
            for (int y = 0; y < row.height(); ++y) {
                if (grey(row.pixel(x, y)) >= 100) return true;
            }
            return false;
        };
        return processEventsUntil([&] {
            const QImage now = screenImage(pickerTitle);
            // Past the glyph, the first light columns from the left (the accent ring is not grey).
            int x = 0;
            while (x < now.width() && !light(now, x))
                ++x;
            while (x < now.width() && light(now, x))
                ++x;
            int lightest = 0;
            for (; x < now.width(); ++x) {
                for (int y = 0; y < now.height(); ++y)
                    lightest = std::max(lightest, grey(now.pixel(x, y)));
            }
            if (now != before && lightest >= 200) return true;
            QThread::msleep(100);
            return false;
        });
    }

    TestSoundServer sound;
    std::optional<QRect> island;
    // Where the picker's title stands, below the notice.
    QRect pickerTitle;
};

// The menu lists the outputs by name, wherever the default stands, so the same keys reach the same
// output: One, Three, Two. Picking the current output changes nothing, its check included; picking
// another switches the default, and the keyboard stays on the picker, so Return opens the menu again
// (and does not mute the new output).
TEST_F(OutputPickerOnScreenTest, ThePickerUsedByKeysKeepsItsOrderItsCheckAndTheKeyboard) {
    const std::optional<QRect> menu = openMenu();
    ASSERT_TRUE(menu) << "Return on the picker opened no menu";
    const QImage firstMenu = steadyScreen(*menu);
    firstMenu.save(QStringLiteral("/tmp/nimbrel-output-menu.png"));
    ASSERT_TRUE(pick(1, *menu)) << "Return did not close the menu";
    const QImage titleOne = steadyScreen(pickerTitle);
    const std::optional<QRect> again = openMenu();
    ASSERT_TRUE(again) << "Return on the picker did not open the menu again";
    const QImage menuAgain = steadyScreen(*again);
    menuAgain.save(QStringLiteral("/tmp/nimbrel-output-menu-again.png"));
    EXPECT_EQ(*again, *menu);
    EXPECT_TRUE(menuAgain == firstMenu) << "the menu changed when its current output was picked";
    EXPECT_EQ(asked({QStringLiteral("get-default-sink")}), "one");

    ASSERT_TRUE(pick(3, *again));
    ASSERT_TRUE(becomesDefault("two")) << "the third output was not Two";
    ASSERT_TRUE(showsAnotherUsableTitle(titleOne)) << "the picker did not come back with the new output";
    const std::optional<QRect> afterSwitch = openMenu();
    EXPECT_EQ(asked({QStringLiteral("get-sink-mute"), QStringLiteral("two")}), "Mute: no");
    ASSERT_TRUE(afterSwitch) << "Return after the switch opened no menu: the keyboard left the picker";
    ASSERT_TRUE(pick(2, *afterSwitch));
    EXPECT_TRUE(becomesDefault("three")) << "the second output was not Three";
}

// Escape typed twice in a row with the menu open closes the menu, then the island.
TEST_F(OutputPickerOnScreenTest, EscapeTwiceWithTheMenuOpenClosesTheMenuAndThenTheIsland) {
    ASSERT_TRUE(openMenu()) << "Return on the picker opened no menu";
    typeKeys({escapeKey});
    typeKeys({escapeKey});
    EXPECT_TRUE(waitForIsland(isCompact)) << "the second Escape did not close the island";
}

// Another launch while the island stands open closes it, as opening the settings from the island does,
// and brings up the settings window with the keyboard.
TEST_F(IslandOnScreenTest, AnotherLaunchClosesTheOpenIslandAndShowsTheSettingsWindowWithTheKeyboard) {
    launch({});
    ASSERT_TRUE(waitForIsland(isCompact));
    ASSERT_TRUE(openWithHotKey()) << "the hot key did not open the island";
    QProcess secondLaunch;
    secondLaunch.setProcessEnvironment(program.processEnvironment());
    secondLaunch.start(program.program(), {});
    ASSERT_TRUE(secondLaunch.waitForFinished(testing_support::conditionDeadlineMs)) << "the second launch stayed";
    std::optional<ProgramWindow> settings;
    ASSERT_TRUE(processEventsUntil([&] {
        for (const ProgramWindow& window : programWindows(connection, root)) {
            if (!window.overrideRedirect) settings = window;
        }
        return settings.has_value();
    })) << "no settings window";
    // The island as the screen shows it above the settings window, whose dark tiles are no island.
    ASSERT_GT(settings->frame.top(), 40);
    const QRect above(0, 0, 1920, settings->frame.top());
    EXPECT_TRUE(processEventsUntil([&] {
        const std::optional<QRect> island = islandIn(screenImage(above));
        if (island && isCompact(*island)) return true;
        QThread::msleep(100);
        return false;
    })) << "the island stayed open over the settings window";
    EXPECT_TRUE(processEventsUntil([&] { return focusedWindow() == settings->id; }))
        << "the settings window did not take the keyboard";
}

}  // namespace
}  // namespace nimbrel
