#include "app/expanded/ExpandedHUDView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QWheelEvent>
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
#include "app/shell/TimerPersistence.h"
#include "app/sources/SystemStatusHub.h"
#include "app/sources/TimerSource.h"
#include "app/today/AgendaView.h"
#include "core/concurrency/ManualExecutor.h"
#include "core/display/WindowFrameCalculator.h"
#include "core/events/EventRouter.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "tests/app/expanded/ExpandedEnvironmentFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/LocalFileWriter.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"
#include "tests/support/ScratchFolder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// A panel 600 wide and `depth` deep (600 unless given) at the top of a 900-point-high screen with this
// expanded frame.
HUDFrames panelFrames(Rect expanded, double depth = 600) {
    HUDFrames frames;
    frames.panel = {0, 900 - depth, 600, depth};
    frames.expanded = expanded;
    frames.contentTopInset = 8;
    return frames;
}

// An open island's expanded view in a window marked as an overlay panel: a 400 × 180 expanded frame in
// a 600 × 600 panel, with a live HUD store on a manual clock. It keeps the heights it publishes.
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

// A page taller than the room the panel gives below the island's top: the System page with a headset
// connected, the countdown timer's source running and its custom timer editor open, in a panel that
// leaves 280 points below the island's top once its 48 points of shadow room are taken.
class ExpandedTallPageTest : public ExpandedHUDViewTest {
protected:
    ExpandedTallPageTest() {
        std::vector<BluetoothAudioContent> headset{{.deviceName = "Studio Buds", .symbolName = "headphones"}};
        hub.setBluetooth({SystemSourcePhase::ready, std::move(headset)});
        timer->start();
        main.runUntilIdle();
        delete view;
        environment.systemStatusHub = &hub;
        environment.timerHub = &timer->hub();
        frames.set(panelFrames({100, 720, 400, 180}, 328));
        view = new ExpandedHUDView(environment, binding(), &window);
        window.show();
        navigation.selectPage(HUDPage::system);
        runFrames();
    }
    // The page observes the hubs below: it goes first.
    ~ExpandedTallPageTest() override {
        delete view;
        view = nullptr;
    }

    QAbstractButton* button(const QString& name) const {
        for (auto* candidate : view->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && candidate->accessibleName() == name) return candidate;
        }
        return nullptr;
    }
    // Where a control lies in the island, and whether all of it is drawn there.
    QRect inIsland(const QWidget& control) const { return {control.mapTo(view, QPoint(0, 0)), control.size()}; }
    bool wholeInIsland(const QWidget& control) const { return view->rect().contains(inIsland(control)); }
    // The room below the island's top, less the panel's shadow room.
    double room() const {
        const HUDFrames& given = frames.value();
        return given.expanded.maxY() - given.panel.minY() - WindowFrameCalculator::shadowMargin;
    }
    // A wheel turn over a point of the island, delivered as the window system does: to the widget under
    // it, passed on to its parents while none takes it (Qt passes on only the window system's own).
    void wheel(QPoint at, int angle) {
        for (QWidget* target = window.childAt(at); target != nullptr; target = target->parentWidget()) {
            QWheelEvent event(target->mapFrom(&window, QPointF(at)), window.mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &event);
            if (event.isAccepted()) return;
        }
    }
    // Opens the custom timer editor and waits until its Start button shows and the page, measured again,
    // holds it.
    QAbstractButton* openTimerEditor() {
        QAbstractButton* custom = button("Custom timer");
        if (custom == nullptr) return nullptr;
        custom->click();
        const auto held = [&] {
            const QAbstractButton* start = button("Start timer");
            const QWidget* page = view->pager().pageView(HUDPage::system);
            return start != nullptr && page->rect().contains(QRect(start->mapTo(page, QPoint(0, 0)), start->size()));
        };
        if (!testing_support::processEventsUntil(held)) return nullptr;
        runFrames();
        return button("Start timer");
    }

    SystemStatusHub hub;
    testing_support::ScratchFolder folder;
    std::shared_ptr<TimerSource> timer = TimerSource::create(
        time, wall, std::make_shared<TimerPersistence>(folder.path(), testing_support::localFileWriter()), main);
};

TEST_F(ExpandedTallPageTest, ThePageStaysWithinTheRoomAndTheWheelBringsItsLastControlIntoView) {
    QAbstractButton* start = openTimerEditor();
    ASSERT_NE(start, nullptr);
    ASSERT_GT(view->pager().pageView(HUDPage::system)->height(), room()) << "the page is taller than the room";
    ASSERT_FALSE(publishedHeights.empty());
    EXPECT_LE(publishedHeights.back(), room()) << "the island reaches no lower than the room";
    EXPECT_LE(view->height(), room());
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return wholeInIsland(*start); }))
        << "the opened editor is brought into view";

    // Over the page's middle, away from the volume slider; each notch goes 30 points.
    const QPoint middle(view->width() / 2, view->height() / 2);
    wheel(middle, 120 * 40);
    ASSERT_EQ(view->pager().pageView(HUDPage::system)->mapTo(view, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_FALSE(wholeInIsland(*start));
    for (int notch = 0; notch < 40 && !wholeInIsland(*start); ++notch)
        wheel(middle, -120);
    EXPECT_TRUE(wholeInIsland(*start)) << "the Start button lies at " << inIsland(*start).y() << " in an island "
                                       << view->height() << " tall";

    wheel(middle, 120 * 40);
    EXPECT_EQ(view->pager().pageView(HUDPage::system)->mapTo(view, QPoint(0, 0)), QPoint(0, 0))
        << "one wheel turn back brings the page's top back";
}

TEST_F(ExpandedTallPageTest, AVerticalDragScrollsTheTallPageAndAHorizontalOneStillPages) {
    QAbstractButton* start = openTimerEditor();
    ASSERT_NE(start, nullptr);
    const QWidget& page = *view->pager().pageView(HUDPage::system);
    quint64 ms = 1000;
    // From the page's margin, where no control takes the press, straight up: the content follows.
    QPoint pointer(10, view->height() - 60);
    mouse(QEvent::MouseButtonPress, pointer, ms);
    for (int i = 0; i < 30; ++i)
        mouse(QEvent::MouseMove, pointer -= QPoint(0, 12), ms += 10);
    EXPECT_TRUE(view->pager().dragScrollsPage());
    mouse(QEvent::MouseButtonRelease, pointer, ms += 10);
    runFrames();
    EXPECT_TRUE(wholeInIsland(*start)) << "dragged 360 points, the page shows its end";
    EXPECT_LT(page.mapTo(view, QPoint(0, 0)).y(), 0);
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::system) << "a vertical drag does not page";

    pointer = QPoint(view->width() - 10, view->height() / 2);
    mouse(QEvent::MouseButtonPress, pointer, ms += 500);
    for (int i = 0; i < 25; ++i)
        mouse(QEvent::MouseMove, pointer -= QPoint(12, 0), ms += 10);
    EXPECT_FALSE(view->pager().dragScrollsPage());
    mouse(QEvent::MouseButtonRelease, pointer, ms += 200);
    runFrames();
    EXPECT_EQ(navigation.selectedPage().value(), HUDPage::shelf) << "a horizontal drag pages as before";
}

}  // namespace
}  // namespace nimbrel
