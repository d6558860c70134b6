/*
 * Checks the motion of the peek card and the ribbon: rolling values, fading artwork, playing bars,
 * the scrolling title and the ribbon's changing wing. The tests feed the views through events and
 * a MediaHub, then move a frame clock forward by hand and look at the state halfway and after the
 * end. Many also ask whether the clock still has moving values, since a motion that never settles
 * would keep frames coming for nothing. Frames, continuous time and wall time are separate clocks
 * in the fixture, so a test can move one and leave the others.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "app/design/MarqueeText.h"
#include "app/design/RollingTextLayers.h"
#include "app/overlay/CompactRibbonView.h"
#include "app/overlay/PeekCardPresentation.h"
#include "app/overlay/PeekCardView.h"
#include "app/sources/MediaHub.h"
#include "tests/app/overlay/OverlayViewFixture.h"
#include "tests/support/EventBuilder.h"

namespace nimbrel {
namespace {

using testing_support::EventBuilder;

// The wings' motion on a stepped frame clock: what changes, for how long, and that nothing ticks after.
class WingMotionTest : public OverlayViewFixture {
protected:
    IslandViewEnvironment withHub() {
        IslandViewEnvironment result = environment();
        result.mediaHub = &hub;
        return result;
    }

    // Makes a new card and gives it to view, which destroys the one before, so a reference from an
    // earlier call must not be used again. The card isn't shown yet, and the tests of the bars
    // rely on that.
    PeekCardView& peek() {
        view = std::make_unique<PeekCardView>(withHub());
        view->setGeometryInputs(frames(true), PeekCardPresentation::lipHeight, std::nullopt);
        view->resize(view->sizeHint());
        return *view;
    }

    // One frame is a sixtieth of a second, so 60 frames are one second and 3 are 0.05 s.
    void step(int frames) {
        for (int frame = 0; frame < frames; ++frame)
            clock.advance(1.0 / 60);
    }

    // The id decides whether a new value counts as a change within the same event, which rolls, or
    // as another event, which doesn't.
    static HUDEvent power(int percent, std::uint8_t id = 1) {
        return EventBuilder{.id = testing_support::eventID(id),
                            .kind = HUDKind::power,
                            .content = PowerContent{.batteryPercent = percent}}
            .build();
    }

    // The key decides whether two states belong to the same track. The title is made from it, so
    // different tracks also differ in their text.
    static MediaContent track(const std::string& key, MediaContent::PlayerState state) {
        return MediaContent{.state = state, .title = "Song " + key, .trackKey = key};
    }

    // The image has a single colour, so reading one pixel tells which picture is on the tile.
    static QImage picture(Qt::GlobalColor color) {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }

    // Declared before the view, which is given a pointer to it, so that the view is destroyed
    // first.
    MediaHub hub{time};
    std::unique_ptr<PeekCardView> view;
};

TEST(RollingTextLayersTest, RollsUpWhileFullAndOnlyFadesWhenReduced) {
    struct Case {
        double progress;
        bool rolls;
        RollingTextLayers expected;
    };
    // The leaving text moves up by 0.6 times the progress, and the arriving one starts 0.6 below
    // and closes in on 0. At 0.5 that gives -0.3 and 0.3. At 1.1 the offsets run on to -0.66 and
    // -0.06, while the opacities stop at 0 and 1. Without rolling both offsets stay 0.
    const Case cases[] = {
        {0, true, {0, 1, 0.6, 0}},
        {0.5, true, {-0.3, 0.5, 0.3, 0.5}},
        {1, true, {-0.6, 0, 0, 1}},
        {0.5, false, {0, 0.5, 0, 0.5}},
        // A spring's overshoot moves the texts on but keeps the opacities in range.
        {1.1, true, {-0.66, 0, -0.06, 1}},
    };
    for (const Case& c : cases) {
        const RollingTextLayers layers = RollingTextLayers::at(c.progress, c.rolls);
        EXPECT_NEAR(layers.leavingOffset, c.expected.leavingOffset, 1e-9) << c.progress;
        EXPECT_NEAR(layers.leavingOpacity, c.expected.leavingOpacity, 1e-9) << c.progress;
        EXPECT_NEAR(layers.arrivingOffset, c.expected.arrivingOffset, 1e-9) << c.progress;
        EXPECT_NEAR(layers.arrivingOpacity, c.expected.arrivingOpacity, 1e-9) << c.progress;
    }
}

// A value that changes within the same event rolls; a new event's value and any change with motion off
// show at once.
TEST_F(WingMotionTest, AChangedValueRollsAndSettles) {
    PeekCardView& card = peek();
    card.setEvent(power(50));
    step(60);
    EXPECT_EQ(card.valueText().current(), "50%");
    EXPECT_FALSE(card.valueText().previous());

    // The new text is current at once, and the old one is kept as previous only until the roll has
    // settled.
    card.setEvent(power(51));
    EXPECT_EQ(card.valueText().current(), "51%");
    EXPECT_EQ(card.valueText().previous(), "50%");
    step(3);
    EXPECT_GT(card.valueText().progress(), 0);
    EXPECT_LT(card.valueText().progress(), 1);
    step(120);
    EXPECT_FALSE(card.valueText().previous());
    EXPECT_FALSE(clock.hasMovingValues());

    // The id is now 2, so 20% replaces 51% without a roll.
    card.setEvent(power(20, 2));
    EXPECT_FALSE(card.valueText().previous());
    EXPECT_EQ(card.valueText().current(), "20%");

    step(60);
    setAnimation(AnimationIntensity::off);
    card.setEvent(power(21, 2));
    EXPECT_FALSE(card.valueText().previous());
    EXPECT_FALSE(clock.hasMovingValues());
}

// The tile fades only when the track changes: over 0.2 s at full motion, the reduced fade when reduced.
TEST_F(WingMotionTest, TheArtworkFadesToANewTracksTile) {
    hub.set(track("a", MediaContent::PlayerState::paused));
    hub.finishArtwork(picture(Qt::red), "a");
    PeekCardView& card = peek();
    card.setEvent(
        EventBuilder{.kind = HUDKind::media, .content = track("a", MediaContent::PlayerState::paused)}.build());
    EXPECT_FALSE(card.artwork().previous());

    // A second picture for the same track replaces the first without a fade, as when a better
    // cover arrives late.
    hub.finishArtwork(picture(Qt::green), "a");
    QCoreApplication::processEvents();
    EXPECT_FALSE(card.artwork().previous());
    EXPECT_EQ(card.artwork().current().image.pixelColor(0, 0), QColor(Qt::green));

    hub.set(track("b", MediaContent::PlayerState::paused));
    hub.finishArtwork(picture(Qt::blue), "b");
    // Stops the test if there is no previous tile, since the next line reads through it.
    ASSERT_TRUE(card.artwork().previous());
    EXPECT_EQ(card.artwork().previous()->image.pixelColor(0, 0), QColor(Qt::green));
    step(11);  // 0.183 s
    EXPECT_TRUE(card.artwork().isMoving());
    // Thirteen frames make about 0.217 s, just past the 0.2 s of the full fade.
    step(2);
    EXPECT_FALSE(card.artwork().previous());

    setAnimation(AnimationIntensity::reduced);
    hub.set(track("c", MediaContent::PlayerState::paused));
    // Track c ends up without a picture, so the fade leads to a tile with no image.
    hub.finishArtwork(std::nullopt, "c");
    step(6);  // 0.1 s of the 0.12 s fade
    EXPECT_TRUE(card.artwork().isMoving());
    // Eight frames make about 0.133 s, past the end of the reduced fade.
    step(2);
    EXPECT_FALSE(card.artwork().isMoving());

    setAnimation(AnimationIntensity::off);
    hub.set(track("d", MediaContent::PlayerState::paused));
    hub.finishArtwork(std::nullopt, "d");
    EXPECT_FALSE(card.artwork().previous());
    EXPECT_EQ(card.artwork().current().face, WingArtworkFace::placeholder);
}

// The bars keep the frame clock running only while they play, show and may move.
TEST_F(WingMotionTest, ThePlayingBarsTickOnlyWhilePlayingAndShown) {
    hub.set(track("a", MediaContent::PlayerState::playing));
    PeekCardView& card = peek();
    card.setEvent(
        EventBuilder{.kind = HUDKind::media, .content = track("a", MediaContent::PlayerState::playing)}.build());
    // The track is playing, but the card is still hidden, so the bars must not run.
    EXPECT_FALSE(card.barsLive());
    card.show();
    EXPECT_TRUE(card.barsLive());
    // Ten seconds is far longer than the other motions here take, so what still moves is the bars.
    step(600);
    EXPECT_TRUE(clock.hasMovingValues());

    // A paused track's bars settle still over 0.3 s.
    hub.set(track("a", MediaContent::PlayerState::paused));
    // The bars stop counting as live at once, while their liveness takes 0.3 s to sink to 0. Nine
    // frames are 0.15 s, about halfway.
    EXPECT_FALSE(card.barsLive());
    step(9);
    EXPECT_GT(card.barsLiveness(), 0);
    EXPECT_LT(card.barsLiveness(), 1);
    step(120);
    EXPECT_DOUBLE_EQ(card.barsLiveness(), 0);
    EXPECT_FALSE(clock.hasMovingValues());

    hub.set(track("a", MediaContent::PlayerState::playing));
    EXPECT_TRUE(card.barsLive());
    card.hide();
    EXPECT_FALSE(card.barsLive());

    setAnimation(AnimationIntensity::reduced);
    // Shown and playing again, so only the reduced motion holds the bars still.
    card.show();
    EXPECT_FALSE(card.barsLive());
}

// Motion runs on the continuous clock: setting the system time moves neither the lip's title nor the bars.
TEST_F(WingMotionTest, SettingTheWallClockLeavesTheLipAndTheBarsWhereTheyAre) {
    MediaContent playing = track("a", MediaContent::PlayerState::playing);
    // Only a title too long for the lip scrolls, and the test needs a moving offset to compare.
    playing.title = "A track title far too long for the lip of the peek, so that it scrolls";
    hub.set(playing);
    PeekCardView& card = peek();
    card.setEvent(EventBuilder{.kind = HUDKind::media, .content = playing}.build());
    card.show();
    step(60);
    const auto* lip = card.findChild<MarqueeText*>();
    ASSERT_NE(lip, nullptr);
    ASSERT_TRUE(lip->isScrolling());
    ASSERT_TRUE(card.barsLive());

    time.advance(Duration::milliseconds(2300));  // 0.5 s into the first slide
    const double offset = lip->currentOffset();
    // The title has moved 14 in half a second, which works out at 28 a second.
    EXPECT_NEAR(offset, 14, 1e-6);
    const QImage drawn = card.grab().toImage();
    // One jump goes back an hour and the next goes forward a day, so a title that followed the
    // wall clock would show it in either direction.
    for (const Duration jump : {Duration::seconds(-3600), Duration::seconds(86'400)}) {
        wallClock.advance(jump);
        EXPECT_EQ(lip->currentOffset(), offset);
        EXPECT_EQ(card.grab().toImage(), drawn);
    }
    // Shows that the title does move with continuous time, so the equal pictures above don't come
    // from a view that stands still.
    time.advance(Duration::milliseconds(100));
    EXPECT_GT(lip->currentOffset(), offset);
    EXPECT_NE(card.grab().toImage(), drawn);
}

// The ribbon's old trailing wing fades out while the new one fades in; its bars tick while shown.
TEST_F(WingMotionTest, TheRibbonCrossFadesItsTrailingWing) {
    HUDStoreSettings storeSettings;
    // With this setting a playing track puts the bars in the ribbon's trailing wing.
    storeSettings.idleContent = IdleContent::nowPlaying;
    store->applySettings(storeSettings);
    CompactRibbonView ribbon(withHub());
    ribbon.setFrames(frames(true));
    ribbon.resize(ribbon.sizeHint());
    ribbon.show();
    step(60);
    EXPECT_FALSE(ribbon.barsLive());

    hub.set(track("a", MediaContent::PlayerState::playing));
    ASSERT_EQ(ribbon.trailingWing(), IdleWingContent::of(IdleWingContent::Case::playingBars));
    // The old wing is a content of its own, the empty one, and not a missing value, so the bars
    // fade in against it.
    EXPECT_EQ(ribbon.trailingChange().previous(), IdleWingContent::of(IdleWingContent::Case::none));
    step(5);
    EXPECT_GT(ribbon.trailingOpacity(), 0);
    EXPECT_LT(ribbon.trailingOpacity(), 1);
    // Fifteen frames in all, or 0.25 s, are enough for the change to settle.
    step(10);
    EXPECT_FALSE(ribbon.trailingChange().previous());
    EXPECT_TRUE(ribbon.barsLive());
    ribbon.hide();
    EXPECT_FALSE(ribbon.barsLive());
}

}  // namespace
}  // namespace nimbrel
