#include "app/overlay/HUDSurfaceView.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/expanded/ExpandedHUDView.h"
#include "app/overlay/OverlayLayoutModel.h"
#include "app/overlay/PeekCardView.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "core/events/HUDEvent.h"
#include "tests/app/overlay/OverlayViewFixture.h"
#include "tests/support/EventBuilder.h"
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

    void build(bool withHousing) {
        HUDFrames panelFrames = frames(withHousing);
        panelFrames.compact = {100, 68, 200, 32};
        panelFrames.expanded = {20, 0, 360, 100};
        layout = std::make_unique<OverlayLayoutModel>(panelFrames);
        surface = std::make_unique<HUDSurfaceView>(surfaceEnvironment(), *layout);
        surface->resize(400, 100);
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

}  // namespace
}  // namespace nimbrel
