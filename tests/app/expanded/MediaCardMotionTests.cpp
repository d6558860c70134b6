/*
 * Checks which changes of the media card animate, which jump, and that nothing keeps running once
 * the card is at rest. Tests write tracks, artwork and actions to the hub, and the card on screen
 * follows by updating its parts or, when the set of parts differs, by building them anew. Two
 * manual clocks are involved: the frame clock moves springs and fades, and the time source wakes
 * the delayed progress message. The parameterised tests repeat the same steps at full, reduced and
 * no motion, while the others keep the fixture's own level.
 */
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>

#include "app/design/DesignTokens.h"
#include "app/expanded/MediaArtworkView.h"
#include "app/expanded/MediaFeedbackLineView.h"
#include "app/expanded/MediaPositionRowView.h"
#include "app/expanded/MediaTransportButton.h"
#include "app/expanded/MediaView.h"
#include "app/expanded/ScrubBar.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/CaseName.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// Pairs the setting a test applies with the motion its expectations are written for. The pair is
// stated here and not computed, so a change in how settings resolve shows up as failing tests.
struct MotionCase {
    const char* name;
    AnimationIntensity intensity;
    ResolvedMotionBehavior motion;
};

const MotionCase motionCases[] = {
    {"full", AnimationIntensity::standard, ResolvedMotionBehavior::full},
    {"reduced", AnimationIntensity::reduced, ResolvedMotionBehavior::reduced},
    {"off", AnimationIntensity::off, ResolvedMotionBehavior::off},
};

class MediaCardMotionTest : public ExpandedViewFixture {
protected:
    // Shuffle and favourite are set to false rather than left empty. An empty state means the
    // player does not report it, which changes the card's set of parts and makes the card rebuild.
    static MediaContent track(MediaContent::PlayerState state, std::string key = "a") {
        MediaContent content;
        content.state = state;
        content.title = "Song";
        content.artist = "Band";
        content.durationSeconds = 200;
        content.positionSeconds = 30;
        content.trackKey = std::move(key);
        content.shuffleEnabled = false;
        content.isFavorited = false;
        return content;
    }
    // One flat colour lets a single pixel tell which picture is shown.
    static QImage picture(Qt::GlobalColor color) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        return image;
    }
    // Without an image this is an invalid QColor, which equals none of the colours the tests use,
    // so a missing picture cannot pass for a present one.
    static QColor colorOf(const std::optional<QImage>& image) { return image ? image->pixelColor(0, 0) : QColor(); }
    // Hands out addresses of the fixture's own hub and clocks, so a card made with it must be gone
    // before the fixture is.
    ModuleViewEnvironment environment() { return {appearance, nullptr, nullptr, &hub, &clock, &time}; }
    // Steps the frame clock until nothing moves (at most ten seconds of frames).
    void settle() {
        for (int frame = 0; frame < 600 && clock.hasMovingValues(); ++frame)
            clock.advance(1.0 / 60);
    }
    // The full card of `shown`, the hub's track, on screen.
    std::unique_ptr<MediaView> showFullCard(const MediaContent& shown) {
        // The hub is filled before the card is built, because the card prefers the hub's track to
        // the one passed in; this way both agree from the start.
        hub.set(shown);
        auto card = std::make_unique<MediaView>(environment(), shown, ModuleVariant::full, MediaCardStyle::standard);
        card->resize(420, 180);
        card->show();
        return card;
    }
    // Play and pause sit in the middle of the five slots. The cast gives null when the slot holds
    // some other widget.
    static MediaTransportButton* playPause(const MediaView& card) {
        return qobject_cast<MediaTransportButton*>(card.transportSlots().at(2));
    }

    // Declared before the hub, which is constructed on it.
    ManualTimeSource time;
    MediaHub hub{time};
};

class MediaCardMotionLevelTest : public MediaCardMotionTest, public testing::WithParamInterface<MotionCase> {
protected:
    void SetUp() override { setAnimation(GetParam().intensity); }
    // Reduced motion counts as animating, since it still fades. Tests where only full motion moves
    // compare the behaviour directly instead.
    bool animates() const { return GetParam().motion != ResolvedMotionBehavior::off; }
};

// trackHeight() is the height aimed at and drawnTrackHeight() the one painted. The track is 6 high
// at rest and 8 when raised; at reduced motion it jumps between them just as it does with motion
// off.
TEST_P(MediaCardMotionLevelTest, TheScrubBarsTrackRisesUnderThePointerSpringingOnlyAtFullMotion) {
    ScrubBar bar(appearance, clock, {}, [](double) {});
    bar.resize(200, bar.height());
    bar.show();
    const bool springs = GetParam().motion == ResolvedMotionBehavior::full;
    const QPointF middle(100, bar.height() / 2.0);
    // QEnterEvent takes the local, window and global positions. The bar is its own window here, so
    // the first two are the same point.
    QEnterEvent enter(middle, middle, bar.mapToGlobal(middle));
    QApplication::sendEvent(&bar, &enter);
    EXPECT_DOUBLE_EQ(bar.trackHeight(), 8);
    // No frame has run since the pointer entered, so a spring still draws 6 while the other levels
    // already draw 8.
    EXPECT_DOUBLE_EQ(bar.drawnTrackHeight(), springs ? 6 : 8);
    EXPECT_EQ(clock.hasMovingValues(), springs);
    // Short enough to catch the spring on its way; the other levels are already at 8 and have
    // nothing to check in between.
    clock.advance(0.03);
    if (springs) {
        EXPECT_GT(bar.drawnTrackHeight(), 6);
        EXPECT_LT(bar.drawnTrackHeight(), 8);
    }
    settle();
    EXPECT_DOUBLE_EQ(bar.drawnTrackHeight(), 8);

    // A drag holds the track up after the pointer leaves; its end lets it down.
    QMouseEvent press(QEvent::MouseButtonPress, middle, bar.mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&bar, &press);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    settle();
    EXPECT_DOUBLE_EQ(bar.drawnTrackHeight(), 8);
    // The buttons argument is the state after the event, so it is empty for a release although the
    // button that changed is still named.
    QMouseEvent release(QEvent::MouseButtonRelease, middle, bar.mapToGlobal(middle), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&bar, &release);
    // The pointer has already left, so the release removes the last reason to stay up. A spring
    // has only begun to fall from 8, the other levels are down at 6.
    EXPECT_DOUBLE_EQ(bar.drawnTrackHeight(), springs ? 8 : 6);
    settle();
    EXPECT_DOUBLE_EQ(bar.drawnTrackHeight(), 6);
    EXPECT_FALSE(clock.hasMovingValues());
}

TEST_P(MediaCardMotionLevelTest, PlayAndPauseAndTheHeartSwapSymbolsInTheSameButtons) {
    const auto card = showFullCard(track(MediaContent::PlayerState::playing));
    MediaTransportButton* button = playPause(*card);
    ASSERT_NE(button, nullptr);
    const auto hearts = card->findChildren<MediaTransportButton*>();
    // Looks the heart up by its command, because its symbol is the very thing that changes during
    // the test.
    const auto heart = std::find_if(hearts.begin(), hearts.end(), [](MediaTransportButton* each) {
        return each->slot().command == HUDActionKind::mediaToggleFavorite();
    });
    ASSERT_NE(heart, hearts.end());

    MediaContent paused = track(MediaContent::PlayerState::paused);
    paused.isFavorited = true;
    hub.set(paused);
    // The same button has to survive the change of state: the old symbol can only leave and the
    // new one arrive if one widget holds both.
    ASSERT_EQ(playPause(*card), button);
    EXPECT_EQ(button->slot().symbol, "play.fill");
    EXPECT_EQ(button->accessibleName(), "Play");
    EXPECT_EQ(button->symbol().current().symbol, "play.fill");
    EXPECT_EQ((*heart)->symbol().current().symbol, "heart.fill");
    if (animates()) {
        ASSERT_TRUE(button->symbol().previous());
        EXPECT_EQ(button->symbol().previous()->symbol, "pause.fill");
        // The empty heart leaves in its own colour while the filled one comes in the card's tint.
        ASSERT_TRUE((*heart)->symbol().previous());
        EXPECT_EQ((*heart)->symbol().previous()->symbol, "heart");
        EXPECT_EQ((*heart)->symbol().previous()->tint, DesignTokens::textSecondary);
        EXPECT_NE((*heart)->symbol().current().tint, DesignTokens::textSecondary);
        EXPECT_TRUE(clock.hasMovingValues());
    } else {
        EXPECT_FALSE(button->symbol().previous());
        EXPECT_FALSE((*heart)->symbol().previous());
    }
    // The outgoing symbol is kept only while it is being drawn. Once the motion ends it must be
    // dropped, or the button would go on holding a picture nobody sees.
    settle();
    EXPECT_FALSE(button->symbol().previous());
    EXPECT_FALSE(clock.hasMovingValues());
}

// The track's key decides between fading and replacing. Red to blue comes with a change from a to
// b and fades; blue to green stays within b and is swapped at once.
TEST_P(MediaCardMotionLevelTest, ANewTracksArtworkFadesInOverTheOldOneAndASamePicturesReplacesIt) {
    hub.set(track(MediaContent::PlayerState::playing, "a"));
    // A picture is delivered with the key of the track it belongs to, so the track is set first
    // and the same key is passed here.
    hub.finishArtwork(picture(Qt::red), "a");
    const auto card = showFullCard(track(MediaContent::PlayerState::playing, "a"));
    MediaArtworkView* artwork = card->artworkView();
    ASSERT_NE(artwork, nullptr);
    EXPECT_EQ(colorOf(artwork->picture().current()), QColor(Qt::red));
    EXPECT_FALSE(artwork->picture().isMoving());

    // The hub writes the new picture before its track's key; the fade starts from the old picture.
    hub.set(track(MediaContent::PlayerState::playing, "b"));
    hub.finishArtwork(picture(Qt::blue), "b");
    // Lets pending events run before looking, by which time both the picture and the track's key
    // are written; a reading in between could take the change for one within the same track.
    QApplication::processEvents();
    ASSERT_EQ(card->artworkView(), artwork);
    EXPECT_EQ(colorOf(artwork->picture().current()), QColor(Qt::blue));
    if (animates()) {
        ASSERT_TRUE(artwork->picture().previous());
        EXPECT_EQ(colorOf(*artwork->picture().previous()), QColor(Qt::red));
        EXPECT_LT(artwork->picture().progress(), 1);
    } else {
        EXPECT_FALSE(artwork->picture().previous());
    }
    settle();

    // The key is still b, so this must not fade at any level, even where the step before did.
    hub.finishArtwork(picture(Qt::green), "b");
    QApplication::processEvents();
    EXPECT_EQ(colorOf(artwork->picture().current()), QColor(Qt::green));
    EXPECT_FALSE(artwork->picture().previous());
    EXPECT_FALSE(artwork->picture().isMoving());

    // A track without artwork fades to the placeholder.
    hub.set(track(MediaContent::PlayerState::playing, "c"));
    hub.finishArtwork(std::nullopt, "c");
    QApplication::processEvents();
    EXPECT_TRUE(artwork->showsPlaceholder());
    // The picture that leaves is the green one. The placeholder is shown at every level; the
    // levels differ only in whether the old picture is held for a fade.
    EXPECT_EQ(artwork->picture().previous().has_value(), animates());
}

// The token from beginAction names the running action, and both finishing and clearing it hand the
// same token back.
TEST_P(MediaCardMotionLevelTest, TheFeedbackLineFadesBetweenPhases) {
    const auto card = showFullCard(track(MediaContent::PlayerState::playing));
    MediaFeedbackLineView* line = card->feedbackLine();
    ASSERT_NE(line, nullptr);
    const std::uint64_t token = hub.beginAction(MediaAction::playPause());
    hub.finishAction(MediaAction::playPause(), MediaActionResult::failed, token);
    EXPECT_EQ(line->line().message, "Couldn’t control the player");
    EXPECT_EQ(line->transition().isMoving(), animates());
    // What leaves here is a line with no text. It is still held as the previous line, so the
    // message fades in from an empty one.
    EXPECT_EQ(line->transition().previous().has_value(), animates());
    settle();
    hub.clearAction(token);
    EXPECT_TRUE(line->line().message.empty());
    // The current line is empty as soon as the action is cleared. The old text survives only as
    // the previous line, which is what a fade out needs.
    if (animates()) {
        ASSERT_TRUE(line->transition().previous());
        EXPECT_EQ(line->transition().previous()->message, "Couldn’t control the player");
    }
    settle();
    EXPECT_FALSE(line->transition().previous());
}

// Each TEST_P above runs once per entry of the table, so adding an entry adds a run to all of
// them.
INSTANTIATE_TEST_SUITE_P(Motion, MediaCardMotionLevelTest, testing::ValuesIn(motionCases), testing_support::CaseName());

// The delay is 450 milliseconds. The first command ends inside it and must leave no trace; the
// second outlasts it.
TEST_F(MediaCardMotionTest, OnlyACommandStillRunningAfterTheDelayShowsUpdatingPlayback) {
    const auto card = showFullCard(track(MediaContent::PlayerState::playing));
    MediaFeedbackLineView* line = card->feedbackLine();
    ASSERT_NE(line, nullptr);

    std::uint64_t token = hub.beginAction(MediaAction::playPause());
    // Ending at 440 milliseconds has to cancel the waiting sleeper as well, or it would wake 10
    // milliseconds later and announce a command that is already done.
    time.advance(Duration::milliseconds(440));
    hub.finishAction(MediaAction::playPause(), MediaActionResult::success, token);
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
    time.advance(Duration::seconds(2));
    EXPECT_FALSE(line->slowActionVisible());
    EXPECT_TRUE(line->line().message.empty());

    token = hub.beginAction(MediaAction::nextTrack());
    // Pins the limit to the millisecond: nothing at 449, the message at 449 + 1 = 450.
    time.advance(Duration::milliseconds(449));
    EXPECT_TRUE(line->line().message.empty());
    time.advance(Duration::milliseconds(1));
    EXPECT_EQ(line->line().message, "Updating playback…");
    EXPECT_TRUE(line->line().showsProgress);
    // Once shown, the message has no time limit of its own; it stays until the command finishes.
    time.advance(Duration::seconds(5));
    EXPECT_EQ(line->line().message, "Updating playback…");
    hub.finishAction(MediaAction::nextTrack(), MediaActionResult::success, token);
    EXPECT_TRUE(line->line().message.empty());
    EXPECT_FALSE(line->slowActionVisible());
}

// The wait belongs to the visible line and not to the command. Hiding or destroying the card
// cancels it, while the command itself goes on in the hub.
TEST_F(MediaCardMotionTest, TheDelayEndsWithTheLineAndWritesNothingAfterwards) {
    auto card = showFullCard(track(MediaContent::PlayerState::playing));
    MediaFeedbackLineView* line = card->feedbackLine();
    hub.beginAction(MediaAction::playPause());
    time.advance(Duration::milliseconds(200));
    card->hide();
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
    time.advance(Duration::seconds(1));
    EXPECT_FALSE(line->slowActionVisible());

    // Shown again while the command still runs, the line waits the whole delay anew.
    card->show();
    // The 200 milliseconds spent before hiding are not credited. If they were, the message would
    // appear after 250 more and the check at 449 would fail.
    time.advance(Duration::milliseconds(449));
    EXPECT_FALSE(line->slowActionVisible());
    time.advance(Duration::milliseconds(1));
    EXPECT_TRUE(line->slowActionVisible());

    // Ends the command that is still running, so the sleeper counted below belongs to the new one
    // alone.
    hub.resetActions();
    hub.beginAction(MediaAction::playPause());
    ASSERT_EQ(time.pendingSleeperCount(), 1u);
    card.reset();
    EXPECT_EQ(time.pendingSleeperCount(), 0u);
    // Passes the end of the delay with the line already destroyed. There is nothing left to read,
    // so the check is that no wake-up touches it.
    time.advance(Duration::seconds(1));
}

TEST_F(MediaCardMotionTest, ARebuiltCardsScrubBarUnderThePointerStaysRaised) {
    const auto card = showFullCard(track(MediaContent::PlayerState::paused));
    QApplication::processEvents();
    ScrubBar* bar = card->positionRow()->scrubBar();
    // Moves the real cursor instead of sending an enter event. A bar built later under a resting
    // pointer has to find it there by itself, and a sent event would not leave the pointer in
    // place.
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    QApplication::processEvents();
    ASSERT_TRUE(bar->isHovering());
    settle();

    // A track that reports no favourite state has other parts: the card is built anew under the pointer.
    MediaContent unknownFavourite = track(MediaContent::PlayerState::paused);
    unknownFavourite.isFavorited = std::nullopt;
    hub.set(unknownFavourite);
    ScrubBar* rebuilt = card->positionRow()->scrubBar();
    ASSERT_NE(rebuilt, bar);
    EXPECT_TRUE(rebuilt->isHovering());
    // No frame has run since the rebuild, so 8 means that the new bar starts raised rather than
    // rising from 6 once more.
    EXPECT_DOUBLE_EQ(rebuilt->drawnTrackHeight(), 8);

    // Off the bar it falls, and the next build starts low.
    QCursor::setPos(card->mapToGlobal(QPoint(2, 2)));
    QApplication::processEvents();
    EXPECT_FALSE(rebuilt->isHovering());
    settle();
    hub.set(track(MediaContent::PlayerState::paused));
    // The bar is fetched again after each change that rebuilds the card, because a pointer to the
    // old one no longer refers to the bar on screen.
    EXPECT_FALSE(card->positionRow()->scrubBar()->isHovering());
    EXPECT_DOUBLE_EQ(card->positionRow()->scrubBar()->drawnTrackHeight(), 6);
}

TEST_F(MediaCardMotionTest, AnIdleCardSchedulesNoFramesAndAPositionReportKeepsItsParts) {
    const auto card = showFullCard(track(MediaContent::PlayerState::paused));
    QApplication::processEvents();
    // Gathers the three things that could wake the program for a resting card: a value moving on
    // the frame clock, a sleeper on the time source, and an active QTimer anywhere below the card.
    const auto idle = [&] {
        const auto timers = card->findChildren<QTimer*>();
        return !clock.hasMovingValues() && time.pendingSleeperCount() == 0 &&
               std::none_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); });
    };
    EXPECT_TRUE(idle());
    EXPECT_EQ(card->playingIndicator(), nullptr);

    MediaPositionRowView* row = card->positionRow();
    ASSERT_NE(row, nullptr);
    ScrubBar* bar = row->scrubBar();
    MediaContent later = track(MediaContent::PlayerState::playing);
    later.positionSeconds = 60;
    // State and position differ from the shown track, but the set of parts does not, so row and
    // bar must remain the same objects and only the text changes: 60 seconds read as 1:00.
    hub.set(later);
    EXPECT_EQ(card->positionRow(), row);
    EXPECT_EQ(row->scrubBar(), bar);
    EXPECT_EQ(row->elapsedLabel()->text(), "1:00");
    EXPECT_TRUE(row->isTicking());
    EXPECT_NE(card->playingIndicator(), nullptr);

    hub.set(track(MediaContent::PlayerState::paused));
    // Pausing may set off animations of its own, so the card is asked whether it is idle only
    // after they have run out.
    settle();
    EXPECT_EQ(card->playingIndicator(), nullptr);
    EXPECT_TRUE(idle());

    // A track that reports no shuffle state has other parts: the card is built anew.
    MediaContent unknownShuffle = track(MediaContent::PlayerState::paused);
    unknownShuffle.shuffleEnabled = std::nullopt;
    hub.set(unknownShuffle);
    EXPECT_NE(card->positionRow(), row);
    EXPECT_EQ(card->transportSlots().size(), 5u);
    // The first slot is kept but holds something other than a button. Keeping it leaves the
    // remaining slots at their indices, which the lookup of play and pause at index 2 relies on.
    EXPECT_EQ(qobject_cast<MediaTransportButton*>(card->transportSlots().front()), nullptr);
}

}  // namespace
}  // namespace nimbrel
