/*
 * Runs a pager widget inside a real Qt window and checks which pages it builds and shows, which
 * heights it reports, and where drags leave it. The fixture hands the pager callbacks that write
 * into `builds`, `selected` and `reportedHeights`, and the tests compare those records with the
 * widget's own state. Movement comes from a frame clock stepped by hand, so a test that changes
 * the page has to run the frames before it checks the resting state. Mouse input is synthesised
 * with chosen timestamps. The window has to be shown first, because visibility and the bridge's
 * window depend on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QWindow>

#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/PlainPageView.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/QtApplication.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

constexpr int pagerWidth = 400;
// The four heights differ from one another, so a reported height tells which page it belongs to.
const std::map<HUDPage, int> pageHeights{
    {HUDPage::now, 120}, {HUDPage::today, 200}, {HUDPage::system, 260}, {HUDPage::shelf, 160}};

// A pager on a window of its own, whose pages are plain pages of the heights above; the Now page holds a
// slider along its top edge. It counts the pages it builds and keeps what it reports.
class HUDPagerTest : public ::testing::Test {
protected:
    // Qt needs the application object before the first widget is made, and the fixture holds a
    // widget as a member, so this runs ahead of the fixtures.
    static void SetUpTestSuite() { testing_support::qtApplication(); }

    // The members are initialised before this body runs, so the callbacks can write to `builds`
    // and `reportedHeights` even while the pager is still being constructed.
    HUDPagerTest() {
        window.resize(pagerWidth, 400);
        pager = new HUDPager(
            appearance, frames, continuous, inputs(HUDPage::now),
            [this](HUDPage page) {
                ++builds[page];
                auto view = std::make_unique<PlainPageView>(page, pageHeights.at(page));
                // The slider covers y 0 to 30 of the page and belongs to it as a Qt child. A press
                // at y 80 misses it and one at y 10 hits it, which the drag tests rely on.
                if (page == HUDPage::now) (new QSlider(Qt::Horizontal, view.get()))->setGeometry(0, 0, pagerWidth, 30);
                return view;
            },
            &window);
    }

    HUDPagerInputs inputs(HUDPage selection) {
        HUDPagerInputs given;
        given.selection = selection;
        given.pageWidth = pagerWidth;
        // 100 lies below every entry of `pageHeights`, so the heights the tests expect are those
        // of the pages and not this minimum.
        given.minimumHeight = [](HUDPage) { return 100.0; };
        given.onSelect = [this](HUDPage page) { selected.push_back(page); };
        given.onHeightChange = [this](double height, const MotionAnimation&) { reportedHeights.push_back(height); };
        return given;
    }
    void select(HUDPage page) { pager->setInputs(inputs(page)); }
    void runFrames() {
        // The loop stops as soon as nothing moves. The cap of 1200 frames at 1/120 s is 10
        // simulated seconds, so a spring that never rests cannot hang the test.
        for (int frame = 0; frame < 1200 && frames.hasMovingValues(); ++frame)
            frames.advance(1.0 / 120);
    }
    bool shown(HUDPage page) const {
        // A page that has not been built may have no view, hence the null check. `isVisible` also
        // needs the ancestors shown, so this is false until the window is.
        const QWidget* view = pager->pageView(page);
        return view && view->isVisible();
    }

    // The pointer pressed, moved and released over the window as the window system would deliver it: to the
    // widget under the press, passed on to its parents while none takes it.
    void press(QPoint at, quint64 ms) {
        // `childAt` gives the deepest visible child at the point, or null, in which case `send`
        // uses the window. The result is kept for the moves and the release, as Qt's mouse grab
        // does, until the next press replaces it.
        grabber = window.childAt(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, ms);
    }
    void moveTo(QPoint at, quint64 ms) { send(QEvent::MouseMove, at, Qt::LeftButton, ms); }
    // Qt's button state for a release leaves out the button that was just let go, hence
    // `NoButton`.
    void release(QPoint at, quint64 ms) { send(QEvent::MouseButtonRelease, at, Qt::NoButton, ms); }
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons, quint64 ms) {
        QWidget* target = grabber ? grabber : &window;
        // The local position is worked out afresh for each event because the target may have slid
        // along with the pager since the last one; the global position depends on the window
        // alone.
        QMouseEvent event(type, target->mapFrom(&window, QPointF(at)), window.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        // Drag speed follows from these stamps and not from real time: two of the drag cases
        // differ in nothing but the stamp of their release.
        event.setTimestamp(ms);
        QApplication::sendEvent(target, &event);
    }

    // Order matters here: `appearance` is built from `system`, and `window` comes after the
    // objects lent to the pager, so its destructor deletes the pager while they still exist.
    testing_support::FakeSystemAppearance system;
    AppearanceModel appearance{system};
    FrameClock frames;
    ManualTimeSource continuous;
    QWidget window;
    HUDPager* pager;
    QWidget* grabber = nullptr;
    std::map<HUDPage, int> builds;
    std::vector<HUDPage> selected;
    std::vector<double> reportedHeights;
};

TEST_F(HUDPagerTest, BuildsPagesWhenTheyComeIntoTheLiveRangeAndHidesThemOutsideIt) {
    window.show();
    EXPECT_EQ(builds, (std::map<HUDPage, int>{{HUDPage::now, 1}}));
    EXPECT_EQ(pager->size(), QSize(pagerWidth, 120));
    EXPECT_EQ(reportedHeights.back(), 120);

    // Selecting page 3 from page 0 brings the pages between into range, and all four are built
    // before a single frame has run. The height is reported just as early, while the pager's own
    // size is checked after the frames.
    select(HUDPage::shelf);
    EXPECT_EQ(builds.size(), 4u) << "the spring passes every page";
    EXPECT_TRUE(shown(HUDPage::today) && shown(HUDPage::system));
    EXPECT_EQ(reportedHeights.back(), 160) << "the target page's height, reported at once";
    runFrames();
    EXPECT_TRUE(shown(HUDPage::shelf));
    EXPECT_FALSE(shown(HUDPage::now) || shown(HUDPage::today) || shown(HUDPage::system));
    EXPECT_EQ(pager->size(), QSize(pagerWidth, 160));
    EXPECT_EQ(pager->pageView(HUDPage::shelf)->mapTo(pager, QPoint(0, 0)), QPoint(0, 0)) << "the strip shows page 3";

    // The way back from shelf to today passes system again, yet each build count stays at 1: pages
    // out of range are hidden and kept, not destroyed.
    select(HUDPage::today);
    runFrames();
    EXPECT_EQ(
        builds,
        (std::map<HUDPage, int>{{HUDPage::now, 1}, {HUDPage::today, 1}, {HUDPage::system, 1}, {HUDPage::shelf, 1}}))
        << "a page is built once and shown again";
    EXPECT_TRUE(shown(HUDPage::today));
    EXPECT_FALSE(shown(HUDPage::shelf));
}

TEST_F(HUDPagerTest, PageThatGrowsIsMeasuredAgain) {
    window.show();
    // The cast holds because the builder above makes a `PlainPageView` for each page.
    static_cast<PlainPageView*>(pager->pageView(HUDPage::now))->setNaturalHeight(180);
    // The new height may arrive through the event loop, so the test waits for it. The pager's own
    // height is checked after the frames have run.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return reportedHeights.back() == 180; }));
    runFrames();
    EXPECT_EQ(pager->height(), 180);
}

struct DragCase {
    const char* name;
    // The pointer goes 12 points left every 10 ms for `moves` events, then rests for `restMs` before release.
    int moves;
    int restMs;
    // The page expected once the drag has settled; `now` means the drag falls back to where it
    // began.
    HUDPage page;
};

class HUDPagerDragTest : public HUDPagerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(HUDPagerDragTest, MouseDragSettlesOnThePageItsReleasePointsAt) {
    const DragCase& c = GetParam();
    window.show();
    // Below the slider and inside the 120 high Now page, so the pager gets the drag. Even 20 moves
    // of 12 end at x = 60, still within the window.
    QPoint pointer(300, 80);
    quint64 ms = 1000;
    press(pointer, ms);
    for (int i = 0; i < c.moves; ++i)
        moveTo(pointer -= QPoint(12, 0), ms += 10);
    // The strip follows the pointer one to one from the press: 10 moves are 120 of 400 points,
    // position 0.3, and 20 moves give 0.6.
    const double dragged = 12.0 * c.moves / pagerWidth;
    EXPECT_NEAR(pager->controller().renderedPosition(), dragged, 1e-9);
    EXPECT_TRUE(shown(HUDPage::today)) << "the next page comes in while dragging";
    release(pointer, ms += static_cast<quint64>(c.restMs));
    runFrames();
    // The enum value serves as the page's position on the strip. The comparison below is exact, so
    // the spring has to end on the page itself and not just close to it.
    const double index = static_cast<double>(c.page);
    EXPECT_EQ(pager->controller().renderedPosition(), index);
    // `onSelect` is expected once when the page changes and not at all when the drag returns to
    // its starting page.
    EXPECT_EQ(selected, c.page == HUDPage::now ? std::vector<HUDPage>{} : std::vector<HUDPage>{c.page});
    EXPECT_EQ(pager->pageView(c.page)->mapTo(pager, QPoint(0, 0)), QPoint(0, 0));
}

// The first two cases both let go at 0.3. Released at once, the pointer still moves 12 points per
// 10 ms and the page turns; after 200 ms of rest the distance decides and it goes back. At 0.6 the
// same rest still turns the page, being past one half.
INSTANTIATE_TEST_SUITE_P(Drags, HUDPagerDragTest,
                         ::testing::Values(DragCase{"QuickFlickTurnsThePage", 10, 0, HUDPage::today},
                                           DragCase{"HeldBeforeReleaseReturns", 10, 200, HUDPage::now},
                                           DragCase{"PastHalfwayTurnsThePage", 20, 200, HUDPage::today}),
                         testing_support::CaseName());

TEST_F(HUDPagerTest, DragsOfChildrenThatTakeThePressStayTheirs) {
    window.show();
    auto* slider = pager->pageView(HUDPage::now)->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    quint64 ms = 1000;
    QPoint pointer(300, 10);
    press(pointer, ms);
    ASSERT_EQ(grabber, slider);
    // These 200 points would be half a page had the pager taken them. It has to stay at 0 with no
    // spring started.
    for (int i = 0; i < 10; ++i)
        moveTo(pointer -= QPoint(20, 0), ms += 10);
    release(pointer, ms);
    EXPECT_EQ(pager->controller().renderedPosition(), 0);
    EXPECT_FALSE(frames.hasMovingValues());
    EXPECT_LT(slider->value(), slider->maximum()) << "the slider followed the pointer";

    // A vertical drag over the page is left to the content.
    press(QPoint(200, 60), ms);
    // The first move goes 5 across and 30 down, so it is clearly vertical. After the second the
    // pointer is 60 across and 40 down from the press, and the pager is still expected at 0.
    moveTo(QPoint(205, 90), ms += 10);
    moveTo(QPoint(260, 100), ms += 10);
    release(QPoint(260, 100), ms += 10);
    EXPECT_EQ(pager->controller().renderedPosition(), 0);
}

TEST_F(HUDPagerTest, BridgeTakesEventsOfThePagersWindowOnlyWhileShown) {
    EXPECT_EQ(pager->controller().bridge().window(), 0u);
    window.show();
    // Read after `show`, since a top-level widget has no window handle before its native window is
    // created.
    const std::uintptr_t identity = pager->controller().bridge().window();
    EXPECT_NE(identity, 0u);
    EXPECT_EQ(identity, WindowReader::identity(window.windowHandle()));
    EXPECT_TRUE(pager->controller().bridge().isStarted());

    QWidget elsewhere;
    pager->setParent(&elsewhere);
    EXPECT_EQ(pager->controller().bridge().window(), 0u) << "taken out of its window";
    EXPECT_FALSE(pager->controller().bridge().isStarted());
    // Taken back before `elsewhere` goes out of scope, as its destructor would delete the pager
    // with its other children. `setParent` also hides a widget, so the `show` below is needed
    // before the bridge starts again.
    pager->setParent(&window);
    pager->show();
    EXPECT_EQ(pager->controller().bridge().window(), identity);
    EXPECT_TRUE(pager->controller().bridge().isStarted());
}

}  // namespace
}  // namespace nimbrel
