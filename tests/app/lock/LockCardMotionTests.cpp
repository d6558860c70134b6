/*
 * Shows a lock card on its own and checks how its animations, clicks and accessible children
 * follow the motion level, the pointer flag and a running media command. Content reaches the card
 * in two ways: through the hubs and the content model, or as a snapshot set directly on the media
 * card. Animations move on when stepFrames() is called with the fixture's frames and clock, so a
 * test can stop halfway through one. The table-driven tests take one view through the three motion
 * levels in turn, so each pass must end in a state the next can start from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QAccessible>

#include <QCoreApplication>

#include "app/design/LockGlassCardSurface.h"
#include "app/lock/LockGlanceCardViews.h"
#include "app/lock/LockGlanceView.h"
#include "tests/app/lock/LockWidgetFixture.h"
#include "tests/support/FrameSteps.h"

namespace nimbrel {
namespace {

using testing_support::playingTrack;
using testing_support::sendMouse;
using testing_support::stepFrames;

// A lock card on its own, over the parts of a widget: its content set by the test, its pointer flag on.
class LockCardMotionTest : public ::testing::Test, public testing_support::LockWidgetParts {
protected:
    LockCardMotionTest() {
        // The track is set before the content is captured, and the content is captured before the
        // view is built, so the view opens on a media card, which card() relies on.
        media.set(playingTrack());
        content.capture(hubs(), wallClock.now());
        glance = std::make_unique<LockGlanceView>(LockGlanceInputs{
            .content = content,
            .card = {.appearance = appearance,
                     .interaction = ObservableReader(interaction),
                     .media = media,
                     .wallClock = wallClock,
                     .clock = clock,
                     .frames = frames,
                     .mainExecutor = mainExecutor,
                     .onTransport = [this](const HUDActionKind& action) { performed.push_back(action); }}});
        glance->resize(372, 204);
        // The level bars are live only while the view is shown, so the fixture shows it from the
        // start.
        glance->show();
    }
    ~LockCardMotionTest() override {
        // The card's position ticks end once they find the card gone.
        glance.reset();
        mainExecutor.runUntilIdle();
    }

    void setMotion(AnimationIntensity intensity) {
        // Built anew, so each setting other than the intensity goes back to its default.
        AppearanceSettings settings;
        settings.animationIntensity = intensity;
        appearance.applySettings(settings);
    }
    // Looked up at each call, as the view can change its card. The reference cast throws
    // std::bad_cast when the body is another kind of card, so a media card has to be showing.
    LockMediaCardView& card() const { return dynamic_cast<LockMediaCardView&>(*glance->cardBody()); }
    // The tests rely on the order of the slots: 0 is shuffle, 1 previous, 2 play or pause, 3 next
    // and 4 the output.
    QPointF slotCentre(std::size_t slot) const { return card().slotRects()[slot].center(); }

    LockScreenContentModel content;
    ObservableValue<bool> interaction{true};
    std::unique_ptr<LockGlanceView> glance;
};

TEST_F(LockCardMotionTest, HoverAndPressEaseByTheMotionLevelAndOnlyPressed) {
    const struct {
        AnimationIntensity intensity;
        // How long the change takes; 0 jumps.
        double seconds;
        // Only the standard level shrinks a pressed button; at the other two the scale stays 1 and
        // the circle's opacity alone shows the press.
        double pressedScale;
    } cases[] = {
        {AnimationIntensity::standard, 0.14, 0.96},
        {AnimationIntensity::reduced, 0.12, 1},
        {AnimationIntensity::off, 0, 1},
    };
    for (const auto& c : cases) {
        setMotion(c.intensity);
        const QPointF next = slotCentre(3);
        sendMouse(card(), QEvent::MouseMove, next);
        // With motion off no frame is stepped, so the final opacity has to be there straight after
        // the mouse event.
        if (c.seconds > 0) {
            stepFrames(frames, clock, c.seconds / 2);
            EXPECT_GT(card().circleOpacity(3), 0) << int(c.intensity);
            EXPECT_LT(card().circleOpacity(3), 0.09) << int(c.intensity);
            // The extra 0.02 s carries the clock past the end, so that the exact comparison below
            // holds: at the standard level 0.07 + 0.07 + 0.02 = 0.16 s have passed of 0.14 s.
            stepFrames(frames, clock, c.seconds / 2 + 0.02);
        }
        EXPECT_DOUBLE_EQ(card().circleOpacity(3), 0.09) << "hovered";
        EXPECT_DOUBLE_EQ(card().circleOpacity(2), 0) << "only the button under the pointer";

        sendMouse(card(), QEvent::MouseButtonPress, next);
        stepFrames(frames, clock, c.seconds + 0.02);
        EXPECT_DOUBLE_EQ(card().circleOpacity(3), 0.16) << "pressed";
        EXPECT_DOUBLE_EQ(card().buttonScale(3), c.pressedScale) << int(c.intensity);
        EXPECT_TRUE(performed.empty()) << "a press alone sends nothing";

        // The press was on slot 3 and the release is on slot 1. An action needs both on the same
        // button, as the next pair shows.
        sendMouse(card(), QEvent::MouseButtonRelease, slotCentre(1));
        EXPECT_TRUE(performed.empty()) << "released over another button";
        sendMouse(card(), QEvent::MouseButtonPress, next);
        sendMouse(card(), QEvent::MouseButtonRelease, next);
        EXPECT_EQ(performed, (std::vector{HUDActionKind::mediaNextTrack()}));
        // The comparison above is with the whole list, so it has to be empty again before the next
        // level.
        performed.clear();

        // Leaving must undo the hover, so that the next level starts from opacity 0 and scale 1.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&card(), &leave);
        stepFrames(frames, clock, c.seconds + 0.02);
        EXPECT_DOUBLE_EQ(card().circleOpacity(3), 0);
        EXPECT_DOUBLE_EQ(card().buttonScale(3), 1);
    }
}

TEST_F(LockCardMotionTest, TheRowReactsToNothingWhileTheCardTakesNoPointerOrACommandRuns) {
    // Returns true for either sign of a reaction, a visible circle on slot 3 or a performed
    // action. The 0.2 s step is longer than the slowest hover change in the test above, 0.14 s.
    const auto tryNext = [&] {
        sendMouse(card(), QEvent::MouseMove, slotCentre(3));
        stepFrames(frames, clock, 0.2);
        testing_support::click(card(), slotCentre(3));
        return card().circleOpacity(3) > 0 || !performed.empty();
    };
    interaction.set(false);
    EXPECT_FALSE(tryNext()) << "no pointer";
    interaction.set(true);
    // Begun only after the pointer flag is on again, so the running command is the one reason left
    // for the row not to react.
    media.beginAction(MediaAction::playPause());
    EXPECT_FALSE(tryNext()) << "a command runs";
    EXPECT_TRUE(card().showsProgress());
    media.finishAction(MediaAction::playPause(), MediaActionResult::success, media.actionRevision());
    EXPECT_FALSE(card().showsProgress());
    EXPECT_TRUE(tryNext());
    // The successful try has just recorded a next-track action. It is removed so that the click on
    // the output is judged by itself.
    performed.clear();
    testing_support::click(card(), slotCentre(4));
    EXPECT_TRUE(performed.empty()) << "the output is no button";
}

TEST_F(LockCardMotionTest, AssistiveTechnologiesReadTheShownSlotsAndPressItsButtonsAsAClickDoes) {
    using Role = QAccessible::Role;
    using Read = std::tuple<QString, QString, Role>;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&card());
    ASSERT_NE(element, nullptr);
    // The painted slots: the children that stand for no widget.
    const auto slots = [&] {
        // Collected afresh on each call, because the children change with the snapshot: five slots
        // at first, three later on.
        std::vector<QAccessibleInterface*> found;
        for (int index = 0; index < element->childCount(); ++index) {
            if (QAccessibleInterface* child = element->child(index); child->object() == nullptr) found.push_back(child);
        }
        return found;
    };
    const auto read = [&] {
        std::vector<Read> seen;
        for (QAccessibleInterface* slot : slots())
            seen.emplace_back(slot->text(QAccessible::Name), slot->text(QAccessible::Value), slot->role());
        return seen;
    };

    // Starts from the snapshot already shown and sets it straight on the card, so only the fields
    // changed here differ.
    LockMediaSnapshot snapshot = card().snapshot();
    snapshot.content.state = MediaContent::PlayerState::playing;
    snapshot.content.shuffleEnabled = true;
    // The ampersand has to be read out as written, although Qt takes one as a mnemonic marker in
    // many widget texts.
    snapshot.output = LockAudioOutput{.name = "Desk & Co", .symbol = "hifispeaker"};
    card().setSnapshot(snapshot);
    EXPECT_EQ(read(), (std::vector<Read>{{"Shuffle", "On", Role::Button},
                                         {"Previous track", "", Role::Button},
                                         {"Pause", "", Role::Button},
                                         {"Next track", "", Role::Button},
                                         {"Playing on Desk & Co", "", Role::StaticText}}));
    EXPECT_TRUE(slots()[0]->state().checked);
    slots()[3]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Pressed even though it offers no action, to show that the request adds nothing to the
    // performed actions.
    slots()[4]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(performed, (std::vector{HUDActionKind::mediaNextTrack()})) << "the output is no button";
    EXPECT_TRUE(slots()[4]->actionInterface()->actionNames().isEmpty());

    // Empty slots are left out, and the row presses nothing while the card takes no pointer.
    snapshot.content.state = MediaContent::PlayerState::paused;
    snapshot.content.shuffleEnabled.reset();
    snapshot.output.reset();
    card().setSnapshot(snapshot);
    EXPECT_EQ(read(), (std::vector<Read>{{"Previous track", "", Role::Button},
                                         {"Play", "", Role::Button},
                                         {"Next track", "", Role::Button}}));
    interaction.set(false);
    // With shuffle left out the positions shift, so slot 1 is now "Play". The count stays at 1,
    // which is the next-track press from before.
    slots()[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(performed.size(), 1U);
}

TEST_F(LockCardMotionTest, ANewTracksArtworkFadesInByTheMotionLevelAndTheSameTrackKeepsIt) {
    const struct {
        AnimationIntensity intensity;
        // How long the fade takes; 0 swaps at once.
        double seconds;
    } cases[] = {{AnimationIntensity::standard, 0.2},
                 {AnimationIntensity::reduced, 0.12},
                 {AnimationIntensity::off, 0}};
    int track = 0;
    for (const auto& c : cases) {
        setMotion(c.intensity);
        LockMediaSnapshot snapshot = card().snapshot();
        // The key is what makes this another track. It differs in each pass, from "new-track-1" to
        // "new-track-3", so each level gets a change to fade.
        snapshot.content.trackKey = "new-track-" + std::to_string(++track);
        card().setSnapshot(snapshot);
        if (c.seconds > 0) {
            EXPECT_DOUBLE_EQ(card().artworkOpacity(), 0) << int(c.intensity);
            stepFrames(frames, clock, c.seconds / 2);
            EXPECT_GT(card().artworkOpacity(), 0) << int(c.intensity);
            EXPECT_LT(card().artworkOpacity(), 1) << int(c.intensity);
            // A new title under the same key must not restart the fade. At the standard level a
            // restart would have only 0.1 + 0.02 = 0.12 s of its 0.2 s behind it, and the opacity
            // could not be 1 below.
            snapshot.content.title = "The same track, renamed";
            card().setSnapshot(snapshot);
            stepFrames(frames, clock, c.seconds / 2 + 0.02);
        }
        EXPECT_DOUBLE_EQ(card().artworkOpacity(), 1) << int(c.intensity);
    }
}

TEST_F(LockCardMotionTest, TheLevelBarsMoveOnlyWhileTheCardTakesThePointerAtFullMotion) {
    EXPECT_TRUE(card().levelIsLive());
    // Each condition is switched off alone and restored before the next is checked, so each false
    // has a single cause: the pointer flag, the motion level, playback and finally visibility.
    interaction.set(false);
    EXPECT_FALSE(card().levelIsLive());
    interaction.set(true);
    setMotion(AnimationIntensity::reduced);
    EXPECT_FALSE(card().levelIsLive());
    setMotion(AnimationIntensity::standard);
    MediaContent paused = playingTrack();
    paused.state = MediaContent::PlayerState::paused;
    media.set(paused);
    content.refreshPreservingExisting(hubs(), wallClock.now());
    EXPECT_FALSE(card().levelIsLive());
    // Hidden before the track plays again, so the bars must not come alive off screen, and show()
    // is then all that is needed to start them.
    glance->hide();
    media.set(playingTrack());
    content.refreshPreservingExisting(hubs(), wallClock.now());
    EXPECT_FALSE(card().levelIsLive()) << "off screen";
    glance->show();
    EXPECT_TRUE(card().levelIsLive());
}

TEST_F(LockCardMotionTest, ACardOfAnotherKindFadesInAsTheShownOneFadesOutButANewTrackKeepsItsCard) {
    // Kept for its address alone, to tell whether the view still has the same card; it is not
    // dereferenced.
    const LockGlassCardSurface* const mediaCard = glance->surface();
    media.set(playingTrack("track-2"));
    content.refreshPreservingExisting(hubs(), wallClock.now());
    EXPECT_EQ(glance->surface(), mediaCard) << "a new track keeps its card";
    EXPECT_EQ(glance->leavingCard(), nullptr);

    const struct {
        AnimationIntensity intensity;
        double seconds;
    } cases[] = {{AnimationIntensity::standard, 0.2},
                 {AnimationIntensity::reduced, 0.12},
                 {AnimationIntensity::off, 0}};
    calendar.setEnabled(true);
    calendar.setSourceState(CalendarHub::SourceState::active);
    const double now = wallClock.now().secondsSinceReferenceDate();
    // The event starts 600 s, or ten minutes, after the wall clock's present time and ends after
    // thirty, so it is still to come throughout the test.
    calendar.setNext(CalendarContent{.title = "Standup", .startDate = {now + 600}, .endDate = {now + 1800}});
    bool eventShown = false;
    for (const auto& c : cases) {
        setMotion(c.intensity);
        // Each pass swaps to the other kind of card: the first removes the track so that the event
        // shows, the second brings the track back, the third removes it again. The event stays set
        // the whole time, so the track decides which card is shown.
        media.set(eventShown ? std::optional(playingTrack()) : std::nullopt);
        content.refreshPreservingExisting(hubs(), wallClock.now());
        eventShown = !eventShown;
        if (c.seconds > 0) {
            ASSERT_NE(glance->leavingCard(), nullptr) << int(c.intensity);
            stepFrames(frames, clock, c.seconds / 2);
            // Halfway through, the progress need only lie between 0.2 and 1, which leaves the
            // shape of the easing open.
            EXPECT_GT(glance->transitionProgress(), 0.2) << int(c.intensity);
            EXPECT_LT(glance->transitionProgress(), 1) << int(c.intensity);
            stepFrames(frames, clock, c.seconds / 2 + 0.02);
        }
        // With motion off these checks come straight after the refresh, so the old card must be
        // gone without a single frame being stepped.
        EXPECT_EQ(glance->leavingCard(), nullptr) << int(c.intensity);
        EXPECT_DOUBLE_EQ(glance->transitionProgress(), 1);
    }
}

}  // namespace
}  // namespace nimbrel
