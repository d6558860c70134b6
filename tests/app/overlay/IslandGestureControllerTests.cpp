// The island's side of its swipes, over a real HUD store: where a swipe may start in each mode, what
// each outcome does to the island, and the media artwork's nudge after a track skip.
#include "app/overlay/IslandGestureController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/design/HUDPreferencesModel.h"
#include "app/overlay/IslandFrames.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ComponentRegistry.h"
#include "tests/app/shell/HUDStoreFixture.h"
#include "tests/core/display/DisplayFixtures.h"
#include "tests/support/EventBuilder.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel {
namespace {

using K = HUDMode::Kind;
using Outcome = IslandGestureOutcome;

// Stands in for the player behind the media actions. It keeps the kind of each performed action in
// call order, and answers the other calls with fixed values, so the track skip test can compare
// the whole list at once.
class RecordingMedia final : public MediaActionTarget {
public:
    void perform(const MediaAction& action) override { actions.push_back(action.kind()); }
    void toggleFavorite() override {}
    std::optional<bool> shuffleEnabled() const override { return std::nullopt; }
    bool canOpenPlayer(MediaProviderID) const override { return false; }
    void openPlayer(MediaProviderID) override {}
    std::vector<MediaAction::Case> actions;
};

class IslandGestureControllerTest : public testing_support::HUDStoreFixture {
protected:
    // The body runs once the members exist, so the media target is registered with a dispatcher
    // already built on the same registry. Activating then takes the island out of hidden, which is
    // why the tests start on the compact surface.
    IslandGestureControllerTest() {
        owners.provide<MediaActionTarget>(media);
        apply(HUDInput::activate());
    }

    void presentMedia() {
        submit(testing_support::EventBuilder{.kind = HUDKind::media, .content = MediaContent{.title = "Song"}}.build());
    }

    // A clock apart from the store's, moved by hand, so a test decides when the hold of the
    // artwork nudge runs out.
    ManualTimeSource continuous;
    // Compact (627, 950, 258, 32); expanded (576, 818, 360, 164); peek (587, 950, 338, 32).
    OverlayLayoutModel layout{islandFrames(testing_support::notchedDisplay(), 1)};
    HUDPreferencesModel preferences;
    testing_support::RecordingWorkspaceClient workspace;
    ComponentRegistry owners;
    std::shared_ptr<RecordingMedia> media = std::make_shared<RecordingMedia>();
    ActionDispatcher dispatcher{workspace, owners};
    // The controller reads this through its callback at the time of the question, so a test can
    // flip it after the controller is built.
    bool mediaPlaying = false;
    // Declared last because it takes references to the members above and captures this; it is
    // therefore also destroyed before them.
    IslandGestureController controller{
        *store,     layout, preferences, dispatcher, {.contentIsPresent = [this] { return mediaPlaying; }},
        continuous, main};
};

// The accepted area reaches a little past the frame. The compact frame starts at (627, 950), so
// (624, 947), 3 points out on both axes, is accepted, while x = 622, 5 points out, is refused.
TEST_F(IslandGestureControllerTest, SwipesStartOnTheCompactFrameUnlessAPeekShows) {
    EXPECT_EQ(controller.surface(), IslandGestureSurface::compact);
    EXPECT_TRUE(controller.isEligible({624, 947}));
    EXPECT_FALSE(controller.isEligible({622, 960}));

    ASSERT_TRUE(apply(HUDInput::clickActivated()));
    EXPECT_EQ(controller.surface(), IslandGestureSurface::expanded);
    // Over the pages, below the compact frame, swipes belong to the pager.
    EXPECT_FALSE(controller.isEligible({700, 900}));
    // This point lies inside the compact frame, which goes on taking swipes while the island is
    // expanded.
    EXPECT_TRUE(controller.isEligible({700, 960}));

    apply(HUDInput::collapseRequested());
    presentMedia();
    ASSERT_EQ(mode().kind(), K::peek);
    EXPECT_EQ(controller.surface(), IslandGestureSurface::peek);
    // The peek starts at x = 587, so this point is 2 points outside it. It is 42 points left of
    // the compact frame, so it would be refused if the compact frame were still the one tested.
    EXPECT_TRUE(controller.isEligible({585, 960}));
    // The presented event carries media content, which is enough during a peek: mediaPlaying is
    // still false here.
    EXPECT_TRUE(controller.mediaIsVisible());

    store->deactivate();
    settle();
    EXPECT_EQ(controller.surface(), IslandGestureSurface::none);
    EXPECT_FALSE(controller.isEligible({700, 960}));
}

TEST_F(IslandGestureControllerTest, MediaShowsOnTheCompactIslandOnlyWithPlayingMediaAndAMediaIdleContent) {
    EXPECT_FALSE(controller.mediaIsVisible());
    mediaPlaying = true;
    EXPECT_TRUE(controller.mediaIsVisible());
    HUDStoreSettings settings;
    settings.idleContent = IdleContent::timer;
    store->applySettings(settings);
    EXPECT_FALSE(controller.mediaIsVisible());
}

TEST_F(IslandGestureControllerTest, OpeningIsAUserExpansionAndCollapsingClosesTheIsland) {
    // Read before the swipe, because the test needs the difference and not an absolute count. A
    // rise of exactly 1 shows that the swipe counted as one expansion.
    const auto generation = store->expansionGeneration().value();
    controller.perform(Outcome::open);
    settle();
    EXPECT_EQ(mode().kind(), K::expanded);
    EXPECT_EQ(store->expansionGeneration().value(), generation + 1);

    controller.perform(Outcome::collapse);
    settle();
    EXPECT_EQ(mode().kind(), K::compact);
    // Dismissing is for peeks only.
    controller.perform(Outcome::dismissPeek);
    settle();
    EXPECT_EQ(mode().kind(), K::compact);
}

TEST_F(IslandGestureControllerTest, ASwipeUpDismissesAPeek) {
    presentMedia();
    ASSERT_EQ(mode().kind(), K::peek);
    controller.perform(Outcome::dismissPeek);
    settle();
    EXPECT_NE(mode().kind(), K::peek);
}

// Skips come at 0 and 100 ms. The nudge still holds at 200 ms and is gone at 260 ms, so a hold
// lasts more than 100 ms and at most 160. The first skip's hold would have ended by 160 ms, so the
// 1 seen at 200 ms proves that the second skip replaced it.
TEST_F(IslandGestureControllerTest, ATrackSkipNudgesTheArtworkUntilTheLastSkipHasHeld) {
    std::vector<double> nudges;
    const Subscription observation =
        controller.mediaSkipNudge().addObserver([&](double direction) { nudges.push_back(direction); });

    controller.perform(Outcome::nextTrack);
    EXPECT_EQ(controller.mediaSkipNudge().value(), -1);
    continuous.advance(Duration::milliseconds(100));
    settle();
    controller.perform(Outcome::previousTrack);
    continuous.advance(Duration::milliseconds(100));
    settle();
    EXPECT_EQ(controller.mediaSkipNudge().value(), 1);
    continuous.advance(Duration::milliseconds(60));
    settle();
    // The list starts with -1, so the observer is told of changes and not of the value present
    // when it was added. A stale reset from the first skip would show here as an extra 0.
    EXPECT_EQ(nudges, (std::vector<double>{-1, 1, 0}));
    EXPECT_EQ(media->actions, (std::vector{MediaAction::Case::nextTrack, MediaAction::Case::previousTrack}));
}

TEST_F(IslandGestureControllerTest, TheNudgeHappensWithoutAMediaSource) {
    // Drops the fixture's own reference to the target, so the skip has no player to reach; the
    // nudge must not depend on the action being carried out.
    media.reset();
    controller.perform(Outcome::nextTrack);
    EXPECT_EQ(controller.mediaSkipNudge().value(), -1);
}

}  // namespace
}  // namespace nimbrel
