/*
 * Pins down the plain functions that turn a track, an action phase, a motion level and a scale
 * into what the media card shows. No widget, hub or running clock takes part: time, progress and
 * pointer position go in as numbers, so each result can be checked on its own. The look functions
 * cover sizes, bars and symbol layers; the presentation functions cover slots, labels, messages
 * and the choice between updating a card and building it anew. Many expected numbers are products
 * of a base size and a scale, or of a base size and an envelope.
 */
#include <gtest/gtest.h>

#include "app/design/DesignTokens.h"
#include "app/design/MotionTokens.h"
#include "app/expanded/MediaCardPresentation.h"
#include "app/expanded/MediaSymbolSwapLook.h"
#include "app/expanded/PlayingIndicatorLook.h"
#include "app/expanded/ScrubBarLook.h"

namespace nimbrel {
namespace {

// Shuffle and favourite states are not set, so a card for this track has no control for either
// until a test fills them in.
MediaContent track(MediaContent::PlayerState state = MediaContent::PlayerState::playing) {
    MediaContent content;
    content.state = state;
    content.title = "Song";
    content.artist = "Band";
    content.durationSeconds = 200;
    content.trackKey = "k";
    return content;
}

// Each fraction ends up between 0 and 1, whatever the pointer, the keys or the player's position
// put in.
TEST(ScrubBarLookTest, FractionsFromPointerKeysAndSizes) {
    EXPECT_DOUBLE_EQ(ScrubBarLook::fractionAt(25, 100), 0.25);
    EXPECT_DOUBLE_EQ(ScrubBarLook::fractionAt(-30, 100), 0);
    EXPECT_DOUBLE_EQ(ScrubBarLook::fractionAt(130, 100), 1);
    EXPECT_DOUBLE_EQ(ScrubBarLook::fractionAt(0.5, 0), 0.5);  // a bar 0 wide divides by 1
    // One key step is 0.05, with true meaning forward. 0.03 - 0.05 falls below 0 and stops there,
    // and 0.98 + 0.05 stops at 1.
    EXPECT_DOUBLE_EQ(ScrubBarLook::stepped(0.03, false), 0);
    EXPECT_DOUBLE_EQ(ScrubBarLook::stepped(0.98, true), 1);
    // The start is brought into range before the step is taken: -0.4 becomes 0 and then 0.05.
    // Clamping only afterwards would give 0, and the key would seem dead.
    EXPECT_DOUBLE_EQ(ScrubBarLook::stepped(-0.4, true), 0.05);
    const double drag = 0.5;
    // A null drag means that nobody is dragging, so the playback fraction is shown. With a drag
    // its value wins, here 0.5 over 0.1.
    EXPECT_DOUBLE_EQ(ScrubBarLook::shownFraction(1.3, nullptr), 1);
    EXPECT_DOUBLE_EQ(ScrubBarLook::shownFraction(0.1, &drag), 0.5);
    // A scale below 1 does not shrink the bar: 0.8 gives the same 6 and 8 for the track as the
    // unscaled card.
    EXPECT_DOUBLE_EQ(ScrubBarLook::height(0.8), 14);
    EXPECT_DOUBLE_EQ(ScrubBarLook::trackHeight(0.8, false), 6);
    EXPECT_DOUBLE_EQ(ScrubBarLook::trackHeight(0.8, true), 8);
    // The scale stops at 1.6, so 2.0 yields 14 * 1.6 = 22.4, 6 * 1.6 = 9.6 and 8 * 1.6 = 12.8.
    EXPECT_DOUBLE_EQ(ScrubBarLook::height(2.0), 22.4);
    EXPECT_NEAR(ScrubBarLook::trackHeight(2.0, false), 9.6, 1e-9);
    EXPECT_NEAR(ScrubBarLook::trackHeight(2.0, true), 12.8, 1e-9);
}

// The arguments are the number of bars, the scale, how live the bars are from 0 to 1, and the
// time. At 0 the time must not matter, which is why an odd 123 is passed.
TEST(PlayingIndicatorLookTest, StillBarsFollowTheEnvelopeAndLiveBarsStayInRange) {
    const auto still = PlayingIndicatorLook::bars(5, 1, 0, 123);
    // The middle bar is 15 * 0.55 = 8.25 high. The outer ones are one half and the next ones three
    // quarters of that, the same on both sides.
    const std::vector<double> expected{4.125, 6.1875, 8.25, 6.1875, 4.125};
    ASSERT_EQ(still.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(still[i].height, expected[i]);
        EXPECT_DOUBLE_EQ(still[i].opacity, 0.56);
    }
    // A lone bar counts as the middle one and gets the full 8.25 instead of the height of an edge.
    EXPECT_DOUBLE_EQ(PlayingIndicatorLook::bars(1, 1, 0, 0)[0].height, 15 * 0.55);
    EXPECT_TRUE(PlayingIndicatorLook::bars(0, 1, 1, 0).empty());
    EXPECT_DOUBLE_EQ(PlayingIndicatorLook::height(1), 15);
    for (double t : {0.0, 0.37, 12.5}) {
        for (const auto& bar : PlayingIndicatorLook::bars(5, 1, 1, t)) {
            // The lowest a live bar may go is the edge factor 0.5 times 0.6 of the full height, 15
            // * 0.5 * 0.6 = 4.5. The small slack absorbs rounding.
            EXPECT_GE(bar.height, 15 * 0.5 * 0.6 - 1e-9);
            EXPECT_LE(bar.height, 15 + 1e-9);
            EXPECT_DOUBLE_EQ(bar.opacity, 0.86);
        }
    }
    // Staying within the range would also hold for bars that never move, so two different times
    // must give different bars.
    EXPECT_NE(PlayingIndicatorLook::bars(5, 1, 1, 0), PlayingIndicatorLook::bars(5, 1, 1, 0.2));
    EXPECT_FALSE(PlayingIndicatorLook::isLive(true, ResolvedMotionBehavior::reduced));
    EXPECT_FALSE(PlayingIndicatorLook::isLive(false, ResolvedMotionBehavior::full));
    EXPECT_TRUE(PlayingIndicatorLook::isLive(true, ResolvedMotionBehavior::full));
}

// The live amount blends the two looks evenly in height and opacity, so a switch can pass through
// any value between 0 and 1 without a jump.
TEST(PlayingIndicatorLookTest, BarsHalfWayThroughTheSwitchLieMidwayAndOnlyFullMotionEasesIt) {
    const auto live = PlayingIndicatorLook::bars(5, 1, 1, 0.37);
    const auto still = PlayingIndicatorLook::bars(5, 1, 0, 0.37);
    const auto between = PlayingIndicatorLook::bars(5, 1, 0.5, 0.37);
    ASSERT_EQ(between.size(), 5u);
    for (std::size_t i = 0; i < between.size(); ++i) {
        EXPECT_NEAR(between[i].height, (live[i].height + still[i].height) / 2, 1e-12);
        // Midway between the still opacity 0.56 and the live 0.86: (0.56 + 0.86) / 2 = 0.71.
        EXPECT_NEAR(between[i].opacity, 0.71, 1e-12);
    }
    EXPECT_EQ(PlayingIndicatorLook::liveSwitch(ResolvedMotionBehavior::full), MotionAnimation::easeOut(0.3));
    EXPECT_EQ(PlayingIndicatorLook::liveSwitch(ResolvedMotionBehavior::reduced), MotionAnimation::none());
    EXPECT_EQ(PlayingIndicatorLook::liveSwitch(ResolvedMotionBehavior::off), MotionAnimation::none());
}

// The row variant wins over the style; duo or standard matters only for the full variant. A track
// from the hub likewise wins over the one the card was given.
TEST(MediaCardPresentationTest, LayoutAndShownTrack) {
    EXPECT_EQ(MediaCardPresentation::layout(ModuleVariant::row, MediaCardStyle::duo), MediaCardLayout::row);
    EXPECT_EQ(MediaCardPresentation::layout(ModuleVariant::full, MediaCardStyle::duo), MediaCardLayout::duo);
    EXPECT_EQ(MediaCardPresentation::layout(ModuleVariant::full, MediaCardStyle::standard), MediaCardLayout::full);
    MediaContent given = track();
    MediaContent hub = track();
    hub.title = "Hub";
    EXPECT_EQ(MediaCardPresentation::shownTrack(hub, given).title, "Hub");
    EXPECT_EQ(MediaCardPresentation::shownTrack(std::nullopt, given).title, "Song");
}

// There are five slots whether or not shuffle is reported, so the indices used below keep their
// meaning after the content changes.
TEST(MediaCardPresentationTest, TransportRowKeepsItsSlotsAndFollowsShuffle) {
    MediaContent content = track();
    auto row = MediaCardPresentation::transportRow(content, 1);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_FALSE(row[0].visible);  // no shuffle state: an empty first slot
    EXPECT_EQ(row[2].symbol, "pause.fill");
    EXPECT_EQ(row[2].label, "Pause");
    EXPECT_DOUBLE_EQ(row[2].diameter, 44);
    EXPECT_EQ(row[2].command, HUDActionKind::mediaPlayPause());
    content.shuffleEnabled = false;
    content.state = MediaContent::PlayerState::paused;
    row = MediaCardPresentation::transportRow(content, 1.6);
    EXPECT_TRUE(row[0].visible);
    EXPECT_DOUBLE_EQ(row[0].opacity, 0.78);
    EXPECT_EQ(row[0].tint, DesignTokens::textSecondary);
    EXPECT_EQ(row[0].accessibleValue, "Off");
    EXPECT_EQ(row[0].command, HUDActionKind::mediaToggleShuffle());
    EXPECT_EQ(row[2].symbol, "play.fill");
    // The buttons beside play are 38 wide at scale 1, so 1.6 gives 60.8, compared with a tolerance
    // because the product is not exact.
    EXPECT_NEAR(row[1].diameter, 38 * 1.6, 1e-9);
    EXPECT_EQ(row[4].command, HUDActionKind::mediaOpenApp());
    const auto duo = MediaCardPresentation::duoTransport(content, 1);
    ASSERT_EQ(duo.size(), 3u);
    EXPECT_DOUBLE_EQ(duo[1].symbolSize, 21);
}

// At 100 of 200 seconds both labels read 1:40, the remaining time with a sign in front, which is
// also why its minimum width is larger.
TEST(MediaCardPresentationTest, PositionRowLabelsAndSeek) {
    MediaContent content = track();
    auto row = MediaCardPresentation::positionRow(content, 100, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->elapsed, "1:40");
    // The sign is U+2212, the true minus, and not the hyphen on the keyboard; a plain hyphen in
    // the expected text would fail.
    EXPECT_EQ(row->remaining, QString(QChar(0x2212)) + "1:40");
    EXPECT_DOUBLE_EQ(row->elapsedMinimumWidth, 23);
    EXPECT_DOUBLE_EQ(row->remainingMinimumWidth, 32);
    EXPECT_DOUBLE_EQ(MediaCardPresentation::seekSeconds(0.5, 200), 100);
    // A position past the end, 260 of 200 seconds, must not turn the remaining time negative: it
    // stops at 0:00.
    row = MediaCardPresentation::positionRow(content, 260, 1);
    EXPECT_EQ(row->remaining, QString(QChar(0x2212)) + "0:00");
    // 4000 seconds is more than an hour. Both widths grow although only 10 seconds have elapsed,
    // so it is the track's length that sets them and not the current text.
    content.durationSeconds = 4000;
    row = MediaCardPresentation::positionRow(content, 10, 1);
    EXPECT_DOUBLE_EQ(row->elapsedMinimumWidth, 44);
    EXPECT_DOUBLE_EQ(row->remainingMinimumWidth, 44);
    // A length of zero is treated like an unknown one: there is no row at all, so nothing has to
    // divide by it.
    content.durationSeconds = 0;
    EXPECT_FALSE(MediaCardPresentation::positionRow(content, 10, 1));
    content.durationSeconds.reset();
    EXPECT_FALSE(MediaCardPresentation::positionRow(content, 10, 1));
}

// The slow flag matters only while an action is in progress, so the idle case passes true and
// still expects no message.
TEST(MediaCardPresentationTest, FeedbackLineByPhase) {
    using Phase = MediaHub::ActionPhase;
    const MediaAction play = MediaAction::playPause();
    struct Case {
        Phase phase;
        bool slow;
        std::string message;
        bool isError;
    };
    // Success is silent, since the card already shows its effect. Each of the three other results
    // has its own text and is marked as an error.
    const std::vector<Case> cases{
        {Phase::idle(), true, "", false},
        {Phase::inProgress(play), false, "", false},
        {Phase::inProgress(play), true, "Updating playback…", false},
        {Phase::completed(play, MediaActionResult::success), false, "", false},
        {Phase::completed(play, MediaActionResult::notRunning), false, "Player is not running", true},
        {Phase::completed(play, MediaActionResult::automationDenied), false, "Allow player control", true},
        {Phase::completed(play, MediaActionResult::failed), false, "Couldn’t control the player", true},
    };
    for (const Case& c : cases) {
        const MediaFeedbackLine line = MediaCardPresentation::feedback(c.phase, c.slow);
        EXPECT_EQ(line.message, c.message);
        EXPECT_EQ(line.isError, c.isError);
    }
}

// The given tint is used only for a favourited track; otherwise the heart takes the secondary text
// colour and the tint has no effect.
TEST(MediaCardPresentationTest, FavouriteAndContextMenu) {
    const RGBAColor tint{0.2, 0.4, 0.9, 1};
    const MediaFavoriteLook on = MediaCardPresentation::favorite(true, tint);
    EXPECT_EQ(on.symbol, "heart.fill");
    EXPECT_EQ(on.label, "Remove from Favorites");
    EXPECT_EQ(on.accessibleValue, "Favorited");
    EXPECT_EQ(on.tint, tint);
    EXPECT_EQ(MediaCardPresentation::favorite(false, tint).tint, DesignTokens::textSecondary);
    MediaContent content = track();
    EXPECT_TRUE(MediaCardPresentation::contextMenu(content).empty());
    content.shuffleEnabled = true;
    auto menu = MediaCardPresentation::contextMenu(content);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].label, "Shuffle");
    EXPECT_TRUE(menu[0].isOn);
    // False is a reported state and adds an entry that is off, which makes two. Only a state that
    // is not set leaves its entry out.
    content.isFavorited = false;
    EXPECT_EQ(MediaCardPresentation::contextMenu(content).size(), 2u);
}

TEST(MediaCardPresentationTest, EachMotionLevelPicksTheCardsAnimations) {
    using Motion = ResolvedMotionBehavior;
    const MotionAnimation none = MotionAnimation::none();
    struct Case {
        Motion motion;
        MotionAnimation artwork;
        MotionAnimation feedback;
        MotionAnimation scrubTrack;
        MotionAnimation symbol;
    };
    // Within a row the order is artwork, feedback line, scrub track and symbol, as in the struct
    // above.
    const Case cases[] = {
        {Motion::full, MotionAnimation::easeOut(0.24), MotionTokens::peek, MotionTokens::press(),
         MotionAnimation::easeOut(0.24)},
        // The scrub bar's track moves only at full motion.
        {Motion::reduced, MotionTokens::reducedFade, MotionTokens::reducedFade, none, MotionTokens::reducedFade},
        {Motion::off, none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.motion));
        EXPECT_EQ(MediaCardPresentation::artworkChange(c.motion), c.artwork);
        EXPECT_EQ(MediaCardPresentation::feedbackChange(c.motion), c.feedback);
        EXPECT_EQ(ScrubBarLook::trackAnimation(c.motion), c.scrubTrack);
        EXPECT_EQ(MediaSymbolSwapLook::animation(c.motion), c.symbol);
    }
}

// Replacing runs in two halves, with the old symbol gone before the new one begins. The plain fade
// keeps both at full size and draws them together, their opacities adding up to 1.
TEST(MediaSymbolSwapLookTest, TheReplaceEffectSwapsInTurnAndTheFadeCrosses) {
    struct Case {
        double progress;
        bool replaces;
        MediaSymbolSwapLayers layers;
    };
    // At 0.25 the old symbol is halfway through its half: its opacity is 1 - 0.5 = 0.5 and its
    // scale lies midway between 1 and 0.6, at 0.8. Progress outside 0 to 1 is clamped, so -0.1
    // draws the start.
    const Case cases[] = {
        {0, true, {{1, 1}, {0.6, 0}}},         {0.25, true, {{0.8, 0.5}, {0.6, 0}}},
        {0.5, true, {{0.6, 0}, {0.6, 0}}},     {0.75, true, {{0.6, 0}, {0.8, 0.5}}},
        {1, true, {{0.6, 0}, {1, 1}}},         {1.2, true, {{0.6, 0}, {1, 1}}},  // a spring's overshoot draws the end
        {0.25, false, {{1, 0.75}, {1, 0.25}}}, {-0.1, false, {{1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << (c.replaces ? " replace" : " fade"));
        const MediaSymbolSwapLayers layers = MediaSymbolSwapLook::layers(c.progress, c.replaces);
        EXPECT_NEAR(layers.leaving.scale, c.layers.leaving.scale, 1e-9);
        EXPECT_NEAR(layers.leaving.opacity, c.layers.leaving.opacity, 1e-9);
        EXPECT_NEAR(layers.arriving.scale, c.layers.arriving.scale, 1e-9);
        EXPECT_NEAR(layers.arriving.opacity, c.layers.arriving.opacity, 1e-9);
    }
}

// Position, state and title are values shown by parts that already exist. A rebuild for them would
// replace widgets in the middle of an animation or a drag.
TEST(MediaCardPresentationTest, OnlyANewSetOfPartsRebuildsTheCard) {
    const MediaContent base = track();
    MediaContent moved = base;
    moved.positionSeconds = 90;
    moved.state = MediaContent::PlayerState::paused;
    moved.title = "Other";
    EXPECT_EQ(MediaCardPresentation::parts(moved), MediaCardPresentation::parts(base));
    MediaContent noArtist = base;
    noArtist.artist.clear();
    MediaContent favourite = base;
    favourite.isFavorited = false;
    MediaContent shuffle = base;
    shuffle.shuffleEnabled = false;
    MediaContent endless = base;
    // A zero length removes the position row, so it changes the set of parts and is not just
    // another number to show.
    endless.durationSeconds = 0;
    // Each copy differs from the base in one field only, so each of these fields is shown to force
    // a rebuild by itself.
    for (const MediaContent& changed : {noArtist, favourite, shuffle, endless}) {
        EXPECT_NE(MediaCardPresentation::parts(changed), MediaCardPresentation::parts(base));
    }
}

}  // namespace
}  // namespace nimbrel
