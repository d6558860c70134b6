#include "app/overlay/HUDSurfaceView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPalette>
#include <QScreen>
#include <QWindow>

#include "app/expanded/ExpandedHUDView.h"
#include "app/expanded/MediaView.h"
#include "app/overlay/CompactRibbonView.h"
#include "app/overlay/IslandContentEffect.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "app/overlay/PeekCardView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "app/sources/MediaHub.h"
#include "core/events/HUDEvent.h"
#include "tests/app/overlay/OverlayViewFixture.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/QtApplication.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using Kind = HUDMode::Kind;
using testing_support::EventBuilder;

class HUDSurfaceViewTest : public OverlayViewFixture {
protected:
    HUDSurfaceViewTest() {
        store->startConsuming();
        store->apply(HUDInput::activate());
        settle();
    }

    ~HUDSurfaceViewTest() override { surface.reset(); }

    // The expanded frame is 360 × 100, hanging from the top edge of a panel `panelHeight` high, whose
    // room lets taller content open the island further.
    void build(bool withHousing, const MediaHub* mediaHub = nullptr, double panelHeight = 100) {
        HUDFrames panelFrames = frames(withHousing);
        panelFrames.compact = {100, 68, 200, 32};
        panelFrames.expanded = {20, 0, 360, 100};
        panelFrames.panel = {0, 100 - panelHeight, 400, panelHeight};
        layout = std::make_unique<OverlayLayoutModel>(panelFrames);
        HUDSurfaceEnvironment environment = surfaceEnvironment();
        environment.views.mediaHub = mediaHub;
        surface = std::make_unique<HUDSurfaceView>(environment, *layout);
        surface->resize(400, static_cast<int>(panelHeight));
        settle();
    }

    void settle() {
        main.runUntilIdle();
        clock.advance(2);
    }

    void present(HUDEvent event) {
        router->submit(std::move(event));
        settle();
        ASSERT_EQ(store->mode().value().kind(), Kind::peek);
    }

    std::unique_ptr<OverlayLayoutModel> layout;
    // An opaque window the surface may be shown in; it outlives the surface.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<HUDSurfaceView> surface;
};

TEST_F(HUDSurfaceViewTest, ATapOnTheCompactIslandOpensItAsTheUsersExpansion) {
    build(false);
    const std::uint64_t generation = store->expansionGeneration().value();
    surface->compactTapped();
    settle();
    EXPECT_EQ(store->mode().value().kind(), Kind::expanded);
    EXPECT_EQ(store->expansionGeneration().value(), generation + 1);
    ASSERT_NE(surface->expandedView(), nullptr);
    EXPECT_EQ(surface->drawnIsland().width(), 360);

    // An upward swipe that is mostly sideways does nothing; a straight one collapses, and the expanded
    // view goes with the open island.
    surface->dragEnded({40, -30});
    EXPECT_EQ(store->mode().value().kind(), Kind::expanded);
    surface->dragEnded({0, -25});
    settle();
    EXPECT_EQ(store->mode().value().kind(), Kind::compact);
    EXPECT_EQ(surface->expandedView(), nullptr);
}

// A shown surface measures its expanded content while it opens the expanded view, so the island's
// height changes within the refresh that opens it.
TEST_F(HUDSurfaceViewTest, AClickExpansionAtFullMotionSettlesWhenItsHeightArrivesBeforeTheFallback) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        // Room for the content to be taller than the expanded frame.
        build(false, nullptr, 600);
        if (shown) surface->show();
        int settled = 0;
        store->setOnExpansionSettled([&] { ++settled; });
        surface->compactTapped();
        ASSERT_EQ(store->mode().value().kind(), Kind::expanded);

        // The expand spring runs frame by frame while the continuous clock stands still, so the 1.2 s
        // fallback cannot be what reports.
        for (int frame = 0; frame < 120 && settled == 0; ++frame) {
            clock.advance(1.0 / 60);
            main.runUntilIdle();
        }
        EXPECT_EQ(settled, 1) << "the height's report carries the expansion's own generation";
        time.advance(Duration::seconds(2));
        main.runUntilIdle();
        EXPECT_EQ(settled, 1) << "the fallback's later report is ignored";
        surface->dragEnded({0, -25});
        settle();
        ASSERT_EQ(store->mode().value().kind(), Kind::compact);
    }
}

TEST_F(HUDSurfaceViewTest, TheOpenIslandShowsTheTrackOfTheViewsMediaHub) {
    MediaHub hub(time);
    hub.set(MediaContent{.provider = MediaContent::Provider::otherPlayers,
                         .state = MediaContent::PlayerState::playing,
                         .title = "Song",
                         .artist = "Artist",
                         .trackKey = "song"});
    build(false, &hub);
    surface->show();  // the pager makes its pages when it is shown
    surface->compactTapped();
    settle();
    ASSERT_NE(surface->expandedView(), nullptr);
    EXPECT_NE(surface->expandedView()->findChild<MediaView*>(), nullptr);
}

TEST_F(HUDSurfaceViewTest, ATapTheStoreRefusesStartsNoExpansion) {
    build(false);
    store->deactivate();
    settle();
    const std::uint64_t generation = store->expansionGeneration().value();
    surface->compactTapped();
    EXPECT_EQ(store->mode().value().kind(), Kind::hidden);
    EXPECT_EQ(store->expansionGeneration().value(), generation);
    EXPECT_TRUE(surface->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(surface->drawnOpacity(), 0);
}

TEST_F(HUDSurfaceViewTest, APeekBesideTheHousingPublishesItsWidthAndLipUntilItEnds) {
    build(true);
    present(EventBuilder{.id = Uuid::random(), .createdAt = time.now()}.build());
    // A volume peek: the compact width and 44 points, a lip under the housing.
    EXPECT_EQ(layout->peekWidthOverride().value(), std::optional(244.0));
    EXPECT_EQ(layout->peekLipHeight().value(), 26);
    EXPECT_TRUE(surface->peekCard().isVisibleTo(surface.get()));
    EXPECT_EQ(surface->peekCard().event(), store->activeEvent().value());

    store->dismissActiveEvent();
    settle();
    EXPECT_NE(store->mode().value().kind(), Kind::peek);
    EXPECT_EQ(layout->peekWidthOverride().value(), std::nullopt);
    EXPECT_EQ(layout->peekLipHeight().value(), 0);
}

// The peek that ends fades out as the ribbon fades in, rather than standing at full opacity until its
// fade is over.
TEST_F(HUDSurfaceViewTest, APeekReturningToCompactFadesOutWhileTheRibbonFadesIn) {
    build(true);
    present(EventBuilder{.id = Uuid::random(), .createdAt = time.now()}.build());
    const PeekCardView& peek = surface->peekCard();
    EXPECT_EQ(peek.contentOpacity(), 1);

    store->dismissActiveEvent();
    main.runUntilIdle();
    ASSERT_EQ(store->mode().value().kind(), Kind::compact);
    clock.advance(0.06);
    ASSERT_TRUE(peek.isVisibleTo(surface.get())) << "the peek is still leaving";
    EXPECT_GT(peek.contentOpacity(), 0);
    EXPECT_LT(peek.contentOpacity(), 0.9);
    settle();
    EXPECT_FALSE(peek.isVisibleTo(surface.get()));
}

TEST_F(HUDSurfaceViewTest, ThePointersArrivalPulsesTheIslandBrieflyAndLeavingCompactEndsThePulse) {
    build(false);
    store->hoverChanged(true);
    settle();
    EXPECT_TRUE(surface->hoverPulse());
    EXPECT_GT(surface->drawnScale(), 1);
    time.advance(Duration::milliseconds(110));
    settle();
    EXPECT_FALSE(surface->hoverPulse());
    EXPECT_DOUBLE_EQ(surface->drawnScale(), 1);

    store->hoverChanged(false);
    store->hoverChanged(true);
    settle();
    ASSERT_TRUE(surface->hoverPulse());
    surface->compactTapped();
    EXPECT_FALSE(surface->hoverPulse());
}

double contentOpacity(const QWidget& content) {
    const auto* effect = qobject_cast<const IslandContentEffect*>(content.graphicsEffect());
    return effect != nullptr && content.isVisible() ? effect->opacity() : 0;
}

// A tap opens the compact island; the ribbon fades out as the expanded view fades in, by motion level:
// the content's own fade, halfway through at a given time, at full and reduced motion; at once when
// motion is off.
TEST_F(HUDSurfaceViewTest, ContentFadesOnModeChangesByMotionLevel) {
    struct Case {
        AnimationIntensity intensity;
        double fadeSeconds;
    };
    for (const Case& c : {Case{AnimationIntensity::standard, 0.14}, Case{AnimationIntensity::reduced, 0.12},
                          Case{AnimationIntensity::off, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.intensity));
        setAnimation(c.intensity);
        build(false);
        surface->show();
        ASSERT_DOUBLE_EQ(contentOpacity(surface->compactRibbon()), 1);
        surface->compactTapped();
        main.runUntilIdle();
        ASSERT_NE(surface->expandedView(), nullptr);
        const ExpandedHUDView& expanded = *surface->expandedView();
        if (c.fadeSeconds > 0) {
            clock.advance(c.fadeSeconds / 2);
            // Ease-out: past halfway at half the time, on the way in and on the way out.
            EXPECT_GT(contentOpacity(expanded), 0.5);
            EXPECT_LT(contentOpacity(expanded), 1);
            EXPECT_GT(contentOpacity(surface->compactRibbon()), 0);
            EXPECT_LT(contentOpacity(surface->compactRibbon()), 0.5);
            EXPECT_TRUE(surface->compactRibbon().testAttribute(Qt::WA_TransparentForMouseEvents));
            clock.advance(c.fadeSeconds / 2);
        }
        EXPECT_DOUBLE_EQ(contentOpacity(expanded), 1);
        EXPECT_FALSE(surface->compactRibbon().isVisible());

        // Closing: the expanded view stays until it has faded out, then goes.
        surface->dragEnded({0, -30});
        main.runUntilIdle();
        if (c.fadeSeconds > 0) {
            clock.advance(c.fadeSeconds / 2);
            ASSERT_NE(surface->expandedView(), nullptr);
            EXPECT_LT(contentOpacity(*surface->expandedView()), 0.5);
            EXPECT_GT(contentOpacity(surface->compactRibbon()), 0.5);
        }
        clock.advance(c.fadeSeconds);
        main.runUntilIdle();
        EXPECT_EQ(surface->expandedView(), nullptr);
        EXPECT_DOUBLE_EQ(contentOpacity(surface->compactRibbon()), 1);
        // Once the outline has settled too, nothing moves.
        clock.advance(2);
        EXPECT_FALSE(clock.hasMovingValues());
        surface.reset();
    }
}

// The arrival pulse swells the content with the outline, about the island's top centre.
TEST_F(HUDSurfaceViewTest, ThePulseScalesTheContentWithTheOutline) {
    build(false);
    surface->show();
    store->hoverChanged(true);
    main.runUntilIdle();
    clock.advance(0.05);
    const auto* effect = qobject_cast<const IslandContentEffect*>(surface->compactRibbon().graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_GT(effect->scale(), 1);
    EXPECT_DOUBLE_EQ(effect->scale(), surface->drawnScale());
    time.advance(Duration::milliseconds(110));
    settle();
    EXPECT_DOUBLE_EQ(effect->scale(), 1);
}

// The pixels along the island's outline, where its rim is drawn, as the window last drew them (its backing
// store, which only a repaint changes); the rest blank, content that moves on its own included.
QImage rimPixels(const QWidget& window, const QPainterPath& outline) {
    const QImage drawn = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    QImage rim(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    rim.fill(Qt::transparent);
    QPainter painter(&rim);
    QPainterPathStroker band;
    band.setWidth(5);
    painter.setClipPath(band.createStroke(outline));
    painter.drawImage(0, 0, drawn);
    return rim;
}

// The rim once what is waiting to be drawn is drawn: the repaints asked for, and those they ask for in
// turn, until it stands still; nothing that waits on a timer.
QImage rimOnceAsked(const QWidget& window, const QPainterPath& outline) {
    QImage drawn = rimPixels(window, outline);
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QImage next = rimPixels(window, outline);
        if (next == drawn) break;
        drawn = std::move(next);
    }
    return drawn;
}

// A change of the contrast (the desktop's Increase Contrast, the person's contrast outline) asks for the
// island to be redrawn at once, compact and open, without the island closing and opening again: the
// window's pixels at the rim change with the repaints the change itself asked for. The surface stands in an
// opaque window: each repaint draws the island afresh on the window's background, and the surface
// publishes the island's outline for it.
TEST_F(HUDSurfaceViewTest, AContrastChangeRedrawsTheCompactAndTheOpenIsland) {
    // Room for the open island's whole height, its rim's bottom included.
    build(false, nullptr, 600);
    host = std::make_unique<QWidget>();
    host->setAutoFillBackground(true);
    host->setPalette(QPalette(Qt::darkGray));
    host->resize(surface->size());
    surface->setParent(host.get());
    host->show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return host->windowHandle()->isExposed(); }));
    const auto contrastOutline = [this](bool on) {
        settings.contrastOutline = on;
        appearance.applySettings(settings);
    };
    struct Step {
        const char* name;
        bool open;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"compact, Increase Contrast on", false, [this] { system.changeOptions({.increaseContrast = true}); }},
        {"compact, Increase Contrast off", false, [this] { system.changeOptions({}); }},
        {"open, contrast outline on", true, [&] { contrastOutline(true); }},
        {"open, contrast outline off", true, [&] { contrastOutline(false); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.open && surface->expandedView() == nullptr) {
            surface->compactTapped();
            settle();
            ASSERT_NE(surface->expandedView(), nullptr);
        }
        // The outline follows the island once the main loop has turned.
        QCoreApplication::sendPostedEvents();
        const QPainterPath outline = layout->outline().value();
        ASSERT_FALSE(outline.isEmpty());
        const QImage before = rimOnceAsked(*host, outline);
        ASSERT_FALSE(before.isNull());
        const bool wanted = appearance.contrastWanted().value();
        step.change();
        ASSERT_NE(appearance.contrastWanted().value(), wanted);
        EXPECT_NE(rimOnceAsked(*host, outline), before);
    }
}

}  // namespace
}  // namespace nimbrel
