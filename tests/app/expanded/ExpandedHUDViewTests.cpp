#include "app/expanded/ExpandedHUDView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QWindow>

#include "app/design/HUDNavigationModel.h"
#include "app/expanded/HUDActionBar.h"
#include "app/expanded/HUDPager.h"
#include "app/expanded/IslandEscapeRoute.h"
#include "app/expanded/NowPageView.h"
#include "app/expanded/PageDotsView.h"
#include "app/expanded/TransientStatusRowView.h"
#include "app/now/NowOverviewView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/HUDStore.h"
#include "app/today/AgendaView.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// A 600 × 200 panel at the top of a 900-point-high screen with this expanded frame.
HUDFrames panelFrames(Rect expanded) {
    HUDFrames frames;
    frames.panel = {0, 700, 600, 200};
    frames.expanded = expanded;
    frames.contentTopInset = 8;
    return frames;
}

// An open island's expanded view in a window marked as an overlay panel: a 400 × 180 expanded frame in
// a 600 × 200 panel, with a live HUD store on a manual clock. It keeps the heights it publishes.
class ExpandedHUDViewTest : public ExpandedEnvironmentFixture {
protected:
    ExpandedHUDViewTest() {
        store->startConsuming();
        store->apply(HUDInput::activate());
        store->apply(HUDInput::clickActivated());
        main.runUntilIdle();
        window.resize(600, 400);
        IslandEscapeRoute::markOverlayPanel(window);
        view = new ExpandedHUDView(environment, binding(), &window);
    }
    ~ExpandedHUDViewTest() override {
        delete view;
        store->stop();
        main.runUntilIdle();
    }

    ExpandedLayoutBinding binding() {
        return {.frames = ObservableReader(frames),
                .renderedExpandedGlobal =
                    [] {
                        return Rect{100, 720, 400, 180};
                    },
                .publishHeight = [this](double height) { publishedHeights.push_back(height); }};
    }
    void runFrames() {
        for (int frame = 0; frame < 1200 && clock.hasMovingValues(); ++frame)
            clock.advance(1.0 / 120);
    }
    void submit(HUDEvent event) {
        router->submit(std::move(event));
        main.runUntilIdle();
    }
    bool key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        return press.isAccepted();
    }
    // The pointer as the window system delivers it: to the widget under the press, passed on to its
    // parents while none takes it.
    void mouse(QEvent::Type type, QPoint at, quint64 ms) {
        if (type == QEvent::MouseButtonPress) grabber = window.childAt(at);
        QWidget* target = grabber ? grabber : &window;
        QMouseEvent event(type, target->mapFrom(&window, QPointF(at)), window.mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(ms);
        QApplication::sendEvent(target, &event);
    }
    NowPageView& nowPage() { return *static_cast<NowPageView*>(view->pager().pageView(HUDPage::now)); }

    ObservableValue<HUDFrames> frames{panelFrames({100, 720, 400, 180})};
    ExpandedHUDEnvironment environment{*store, appearance, dispatcher, navigation, clock, continuous, wall, main};
    std::vector<double> publishedHeights;
    QWidget window;
    ExpandedHUDView* view;
    QWidget* grabber = nullptr;
};

TEST_F(ExpandedHUDViewTest, PagesTakeTheExpandedWidthTheirLeastHeightsAndPublishThem) {
    window.show();
    EXPECT_EQ(view->width(), 400);
    EXPECT_GT(view->height(), 180) << "the Now page's overview takes more than the expanded frame's height";
    ASSERT_FALSE(publishedHeights.empty());
    EXPECT_EQ(publishedHeights.back(), view->height());
    EXPECT_EQ(view->pageDots().geometry().bottom(), view->height() - 1) << "the dots sit on the pager's bottom edge";
    EXPECT_NEAR(2 * view->pageDots().x() + view->pageDots().width(), view->width(), 1);

    // Without the shelf's hubs the File Shelf page has nothing in it.
    navigation.selectPage(HUDPage::shelf);
    runFrames();
    EXPECT_EQ(publishedHeights.back(), 84 + 8) << "a utility page with nothing in it takes its least height";
    EXPECT_EQ(view->height(), 92);
    EXPECT_EQ(view->pageDots().dottedPage(), HUDPage::shelf);

    frames.set(panelFrames({50, 700, 500, 200}));
    runFrames();
    EXPECT_EQ(view->width(), 500) << "a new panel layout resizes the pages";
}

// The Today page lays out its agenda once, at the size it is built with; a size change builds it again.
TEST_F(ExpandedHUDViewTest, ASizeChangeReachesThePagesAtOnce) {
    window.show();
    navigation.selectPage(HUDPage::today);
    runFrames();
    const auto agendaSpacing = [this] {
        const auto* agenda = view->pager().pageView(HUDPage::today)->findChild<const AgendaView*>();
        return agenda != nullptr ? agenda->layout()->spacing() : -1;
    };
    EXPECT_EQ(agendaSpacing(), 12);

    setSizeScale(1.5);
    main.runUntilIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runFrames();
    EXPECT_EQ(agendaSpacing(), 18);
    EXPECT_EQ(view->pager().pageView(HUDPage::today)->isVisible(), true);
    EXPECT_EQ(publishedHeights.back(), view->height()) << "the island follows the page's new height";
}

TEST_F(ExpandedHUDViewTest, MouseDragSettlesOnTheNextPageWithTheDotsFollowingTheStrip) {
    window.show();
    quint64 ms = 1000;
    QPoint pointer(350, 100);
    mouse(QEvent::MouseButtonPress, pointer, ms);
    std::vector<HUDPage> dotted;
    for (int i = 0; i < 25; ++i) {
        mouse(QEvent::MouseMove, pointer -= QPoint(12, 0), ms += 10);
        if (dotted.empty() || dotted.back() != view->pageDots().dottedPage())
            dotted.push_back(view->pageDots().dottedPage());
    }
    EXPECT_EQ(dotted, (std::vector<HUDPage>{HUDPage::now, HUDPage::today})) << "past half a page the dot moves";
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::now) << "the selection waits for the release";
    mouse(QEvent::MouseButtonRelease, pointer, ms += 200);
    runFrames();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    EXPECT_EQ(view->pager().controller().renderedPosition(), 1);
    EXPECT_EQ(view->pageDots().dottedPage(), HUDPage::today);

    // A press on a dot selects its page, and the pager settles there.
    QAbstractButton* shelfDot = view->pageDots().button(HUDPage::shelf);
    shelfDot->click();
    runFrames();
    EXPECT_EQ(view->pager().controller().renderedPosition(), 3);
    EXPECT_EQ(shelfDot->accessibleName(), "File Shelf");
}

TEST_F(ExpandedHUDViewTest, ArrowsPageUnlessATextFieldIsEditedAndLeavingTodayCancelsTheEntry) {
    window.show();
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_TRUE(key(Qt::Key_Left));
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);

    int cancels = 0;
    store->beginTextEntry([&] { ++cancels; });
    EXPECT_FALSE(key(Qt::Key_Right)) << "the arrows stay the field's";
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::today);
    navigation.selectPage(HUDPage::today);
    EXPECT_EQ(cancels, 0);
    navigation.selectPage(HUDPage::system);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(store->textEntryIsActive().value());
    EXPECT_TRUE(store->mode().value().isOpen()) << "cancelling the entry leaves the island open";
}

TEST_F(ExpandedHUDViewTest, EscapeEndsATextEntryThenCollapsesOnlyInAnOverlayPanel) {
    window.show();
    int cancels = 0;
    store->beginTextEntry([&] { ++cancels; });
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(store->mode().value().isOpen());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(store->mode().value().isOpen());

    // The same road from a settings window, and from the window objects the overlay's monitor sees.
    store->apply(HUDInput::clickActivated());
    QWidget settingsWindow;
    settingsWindow.show();
    EXPECT_FALSE(IslandEscapeRoute::deliver(*store, &settingsWindow));
    EXPECT_FALSE(IslandEscapeRoute::deliver(*store, settingsWindow.windowHandle()));
    EXPECT_TRUE(store->mode().value().isOpen());
    EXPECT_TRUE(IslandEscapeRoute::deliver(*store, window.windowHandle()));
    EXPECT_FALSE(store->mode().value().isOpen());
}

TEST_F(ExpandedHUDViewTest, PresentedEventShowsItsRowAndButtonsAndClearsTheHighlightedChip) {
    window.show();
    navigation.selectLiveActivity(LiveActivityKind::shelf);
    const std::vector<HUDActionDescriptor> actions{{"join", HUDActionKind::joinMeeting("https://meet.example/x"), true},
                                                   {"dismiss", HUDActionKind::dismiss(), false}};
    // The event peeks on the collapsed island, and a click opens the island on it.
    store->apply(HUDInput::collapseRequested());
    submit(EventBuilder{.kind = HUDKind::calendar, .content = CalendarContent{.title = "Review"}, .actions = actions}
               .build());
    store->apply(HUDInput::clickActivated());
    main.runUntilIdle();
    ASSERT_TRUE(store->mode().value().isOpen());
    EXPECT_EQ(navigation.selectedLiveActivity().value(), std::nullopt);
    ASSERT_NE(nowPage().statusRow(), nullptr);
    ASSERT_NE(nowPage().statusRow()->actionBar(), nullptr);
    EXPECT_EQ(nowPage().statusRow()->actionBar()->actions(), actions);
    EXPECT_TRUE(nowPage().statusRow()->isVisible());
    EXPECT_EQ(nowPage().shown().lead, NowPageLead::overview);
    EXPECT_NE(qobject_cast<NowOverviewView*>(nowPage().lead()), nullptr);
    EXPECT_FALSE(nowPage().shown().showsMedia);
}

}  // namespace
}  // namespace nimbrel
