/*
 * Checks how the media hub's state is gathered into the plain inputs that the peek wings and the
 * compact ribbon draw from. A test puts the hub through a sequence of tracks and artwork results,
 * then gathers from an environment that points at it. The inputs are values taken at the time of
 * the call, so a test gathers again after changing the hub.
 */
#include "app/overlay/IslandViewGathering.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/sources/MediaHub.h"
#include "core/display/HUDFrames.h"
#include "tests/app/overlay/OverlayViewFixture.h"

namespace nimbrel {
namespace {

class IslandViewGatheringTest : public OverlayViewFixture {
protected:
    // The plain environment has no hub, so a test chooses between the two cases by which of the
    // functions it calls.
    IslandViewEnvironment withHub() {
        IslandViewEnvironment result = environment();
        result.mediaHub = &hub;
        return result;
    }

    static MediaContent track(const std::string& key) {
        return MediaContent{.state = MediaContent::PlayerState::playing, .title = "Song " + key, .trackKey = key};
    }

    MediaHub hub{time};
};

TEST_F(IslandViewGatheringTest, WithoutAMediaHubNothingPlays) {
    const PeekWingInputs peek = IslandViewGathering::peekWingInputs(environment());
    const CompactRibbonInputs ribbon = IslandViewGathering::compactRibbonInputs(environment());

    EXPECT_FALSE(peek.media);
    EXPECT_FALSE(ribbon.media);
    EXPECT_TRUE(ribbon.artwork.isNull());
    EXPECT_FALSE(peek.isArtworkLoading || ribbon.isSuppressedBySourceApp);
}

// The previous track's picture stays, named by its key, while the next track's loads; suppression by the
// player reaches the ribbon.
TEST_F(IslandViewGatheringTest, ReadsTheTrackItsArtworkWithItsKeyTheLoadingAndTheSuppression) {
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    hub.set(track("a"));
    hub.finishArtwork(picture, "a");
    // The artwork for "a" has arrived and that for "b" has not, so from here the track and its
    // picture carry different keys.
    hub.set(track("b"));
    hub.setSuppressedBySourceApp(true);

    const PeekWingInputs peek = IslandViewGathering::peekWingInputs(withHub());
    const CompactRibbonInputs ribbon = IslandViewGathering::compactRibbonInputs(withHub());

    ASSERT_TRUE(peek.media);
    EXPECT_EQ(peek.media->title, "Song b");
    EXPECT_EQ(peek.artwork.size(), picture.size());
    EXPECT_EQ(peek.artworkTrackKey, "a");
    EXPECT_TRUE(peek.isArtworkLoading);
    ASSERT_TRUE(ribbon.media);
    EXPECT_EQ(ribbon.media->trackKey, "b");
    EXPECT_EQ(ribbon.artworkTrackKey, "a");
    EXPECT_TRUE(ribbon.isSuppressedBySourceApp);

    // A finished load without a picture ends the wait for "b" and also drops the picture of "a",
    // so no stale artwork outlives the load.
    hub.finishArtwork(std::nullopt, "b");
    const CompactRibbonInputs unavailable = IslandViewGathering::compactRibbonInputs(withHub());
    EXPECT_TRUE(unavailable.artwork.isNull());
    EXPECT_FALSE(unavailable.artworkTrackKey);
    EXPECT_FALSE(IslandViewGathering::peekWingInputs(withHub()).isArtworkLoading);
}

}  // namespace
}  // namespace nimbrel
