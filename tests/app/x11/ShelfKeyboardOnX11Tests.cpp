// The Shelf page on a real X server, used from the keyboard.
#include <optional>
#include <vector>

#include <QApplication>
#include <QWidget>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/design/HUDNavigationModel.h"
#include "app/shelf/ClipboardHistoryHub.h"
#include "app/shelf/FileShelfCard.h"
#include "app/shelf/FileShelfHub.h"
#include "app/shelf/FileShelfView.h"
#include "app/shelf/ShelfStripView.h"
#include "app/shelf/ShelfWorkspaceView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/hotkey/X11KeySymbols.h"
#include "tests/app/shelf/ShelfFakes.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11TestDesktop.h"
#include "tests/app/x11/X11TestKeys.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using namespace x11_keys;

using testing_support::processEventsUntil;

// The Shelf page with two files, alone in a window that has the keyboard.
class ShelfKeyboardOnX11Test : public X11Test {
protected:
    void SetUp() override {
        X11Test::SetUp();
        // An assertion that fails in the base set-up ends only that function, so both outcomes are
        // checked before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        FileShelfHub::Paths files;
        for (const char* name : {"report.txt", "notes.txt"}) {
            testing_support::writeFile(folder / name, "shelf");
            files.push_back(folder / name);
        }
        hub.add(files);
        // Work on one executor may queue work on the other, so the loop ends only after a round in
        // which neither ran anything. C++ leaves the order of the two calls in the sum open, and
        // repeating them makes it irrelevant.
        while (background.runUntilIdle() + main.runUntilIdle() > 0) {
        }
        // The window is the page's parent and deletes it, so the fixture keeps only a plain
        // pointer.
        page = new ShelfWorkspaceView({.appearance = appearance,
                                       .frames = frames,
                                       .navigation = navigation,
                                       .dispatcher = dispatcher,
                                       .fileHub = hub,
                                       .clipboardHub = clipboardHub,
                                       .continuousClock = continuousClock},
                                      &window);
        window.setGeometry(200, 200, 640, 220);
        // No layout ties the page to the window, so it is given the window's 640 by 220 by hand.
        page->resize(640, 220);
        window.show();
        window.activateWindow();
        // Activation is only a request to the window system; keys typed before it is granted would
        // go elsewhere.
        ASSERT_TRUE(processEventsUntil([&] { return window.isActiveWindow(); }, 60000))
            << "the window never took the keyboard";
    }

    // Tab typed on the keyboard; returns the control that has the focus once Qt has handled it.
    QWidget* tab() {
        // The keycode is looked up in the server's own keyboard map. If no key types Tab, the
        // expectation fails and 0 is pressed instead.
        const std::optional<std::uint8_t> keycode = x11KeycodeOf(desktop.connection(), tabKey);
        EXPECT_TRUE(keycode);
        desktop.pressKeys({keycode.value_or(0)});
        desktop.waitForQt();
        return QApplication::focusWidget();
    }

    X11TestDesktop desktop;
    testing_support::ScratchFolder folder;
    ManualExecutor main;
    ManualExecutor background;
    LocalShelfFileSystem disk;
    ManualWallClock wallClock{WallInstant::referenceDate()};
    ManualTimeSource continuousClock;
    testing_support::ShelfDesktopStandIns stands;
    FileShelfHub hub{8, stands.dependencies(main, background, disk, wallClock)};
    testing_support::FakeClipboardMonitor clipboard;
    testing_support::RecordingWorkspaceClient workspace;
    ClipboardHistoryHub clipboardHub{12, clipboard, workspace, wallClock};
    ComponentRegistry owners;
    ActionDispatcher dispatcher{workspace, owners};
    testing_support::FakeSystemAppearance systemAppearance;
    AppearanceModel appearance{systemAppearance};
    FrameClock frames;
    HUDNavigationModel navigation;
    // Declared after the models and hubs the page refers to, so the window, and the page with it,
    // is destroyed before them.
    QWidget window;
    ShelfWorkspaceView* page = nullptr;
};

// Tab goes round the page's controls: the header's, then the file cards. The strip that holds the cards
// is no stop of its own.
TEST_F(ShelfKeyboardOnX11Test, TabGoesFromTheHeaderToTheFirstFileCardPastTheStrip) {
    const std::vector<FileShelfCard*> cards = page->filesView()->cards();
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(cards.size(), 2U);
    QWidget* const first = cards.front();
    // The stops of one round, from the first card to the one before it comes again.
    std::vector<QWidget*> round;
    QWidget* focused = nullptr;
    // Where the focus starts is not known, so the presses must first reach the first card and then
    // go once round; 40 bounds both together.
    for (int press = 0; press < 40; ++press) {
        focused = tab();
        ASSERT_NE(focused, nullptr) << "Tab " << press << " left no control focused";
        // The test for the end comes before the recording, so the first card is recorded once.
        // With header stops h1 and h2 and cards c1 and c2, the round is c1, c2, h1, h2, and the
        // next c1 ends it.
        if (focused == first && !round.empty()) break;
        if (focused == first || !round.empty()) round.push_back(focused);
    }
    // This also guards round.back() below: the round is empty only if the first card never had the
    // focus, and then this fails.
    ASSERT_EQ(focused, first) << "Tab did not come round to the first file card";
    const ShelfStripView* const strip = page->filesView()->strip();
    for (QWidget* stop : round) {
        // A scroll area's viewport is a widget of its own that could take the focus, so it is
        // checked beside the strip.
        EXPECT_FALSE(stop == strip || stop == strip->viewport()) << "Tab stopped on the strip";
    }
    // The last stop recorded is the one from which Tab reached the first card. It must lie in the
    // page but outside the files view, so nothing else in that view comes before the card.
    EXPECT_TRUE(page->isAncestorOf(round.back()) && !page->filesView()->isAncestorOf(round.back()))
        << "the stop before the first card is no control of the page's header: "
        << round.back()->metaObject()->className();
}

}  // namespace
}  // namespace nimbrel
