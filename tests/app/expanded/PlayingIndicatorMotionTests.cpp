/*
 * Checks when the playing indicator's bars move, how they ease between still and live, and how
 * often they ask to be redrawn. Each test calls update() with whether the meter is on screen and
 * whether it plays, steps the frame clock by hand, and reads the liveness, 0 for still and 1 for
 * fully live. It also watches whether the clock still has moving values, since bars at rest must
 * not keep it running.
 */
#include "app/expanded/PlayingIndicatorMotion.h"
#include "core/time/ManualTimeSource.h"
#include "tests/app/expanded/ExpandedViewFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/FrameSteps.h"

namespace nimbrel {
namespace {

using testing_support::PrintTo;

// The bars' motion on a stepped frame clock, with the continuous clock moved along with each frame.
class PlayingIndicatorMotionTest : public ExpandedViewFixture {
protected:
    PlayingIndicatorMotionTest() {
        // Counts redraw requests; the handler captures this, so it is valid only as long as the
        // fixture, which owns the motion.
        motion.setRedrawHandler([this] { ++redraws; });
    }

    void step(double seconds, double frameSeconds = 1.0 / 60) {
        testing_support::stepFrames(clock, continuous, seconds, frameSeconds);
    }

    ManualTimeSource continuous;
    int redraws = 0;
    // Declared after the time source it refers to, so that it is built after it and destroyed
    // before it.
    PlayingIndicatorMotion motion{appearance, clock, continuous};
};

struct SwitchCase {
    const char* name;
    AnimationIntensity intensity;
    bool eases;
};

// WithParamInterface adds the parameter to the existing fixture, so these cases share its clocks
// and motion with the plain tests below.
class PlayingIndicatorSwitchTest : public PlayingIndicatorMotionTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(PlayingIndicatorSwitchTest, APlayingMeterOnScreenEasesBetweenStillAndLiveOnlyAtFullMotion) {
    const SwitchCase& c = GetParam();
    setAnimation(c.intensity);
    // The meter is first put on screen without playing. The next update is then a switch on a
    // visible meter, which eases; appearing while already playing would skip the easing.
    motion.update(true, false);
    EXPECT_DOUBLE_EQ(motion.liveness(), 0);
    EXPECT_FALSE(clock.hasMovingValues());

    motion.update(true, true);
    EXPECT_EQ(motion.isLive(), c.eases);
    // Halfway through the 0.3 seconds in which the easing must finish. The value is past 0.5 by
    // then, so the motion starts fast and slows down.
    step(0.15);
    if (c.eases) {
        EXPECT_GT(motion.liveness(), 0.5);
        EXPECT_LT(motion.liveness(), 1);
        step(0.15);
        EXPECT_DOUBLE_EQ(motion.liveness(), 1);
        // Live bars keep the clock running.
        step(5);
        EXPECT_TRUE(clock.hasMovingValues());

        motion.update(true, false);
        step(0.15);
        EXPECT_GT(motion.liveness(), 0);
        EXPECT_LT(motion.liveness(), 0.5);
        step(0.15);
    }
    // Both paths end here: bars that eased back to rest, and bars that never left it because the
    // motion setting is not full.
    EXPECT_DOUBLE_EQ(motion.liveness(), 0);
    EXPECT_FALSE(clock.hasMovingValues());
}

const SwitchCase switchCases[] = {
    {"full", AnimationIntensity::standard, true},
    {"reduced", AnimationIntensity::reduced, false},
    {"off", AnimationIntensity::off, false},
};

INSTANTIATE_TEST_SUITE_P(Motion, PlayingIndicatorSwitchTest, testing::ValuesIn(switchCases),
                         testing_support::CaseName());

TEST_F(PlayingIndicatorMotionTest, AMeterComingOnScreenOrLosingFullMotionTakesItsStateAtOnce) {
    motion.update(false, true);
    EXPECT_FALSE(motion.isLive());
    EXPECT_FALSE(clock.hasMovingValues());
    // No frame is stepped before the check, so a meter that appears while playing must be fully
    // live at once.
    motion.update(true, true);
    EXPECT_DOUBLE_EQ(motion.liveness(), 1);

    // Reduced motion stops the bars where they stand still, without a switch; full motion eases them back.
    setAnimation(AnimationIntensity::reduced);
    // No update() call comes between the setting and this check: the motion follows the animation
    // setting on its own and remembers that the meter is on screen and playing.
    EXPECT_FALSE(motion.isLive());
    EXPECT_DOUBLE_EQ(motion.liveness(), 0);
    EXPECT_FALSE(clock.hasMovingValues());
    setAnimation(AnimationIntensity::standard);
    EXPECT_TRUE(motion.isLive());
    step(0.1);
    EXPECT_GT(motion.liveness(), 0);
    EXPECT_LT(motion.liveness(), 1);

    // Leaving the screen during the easing drops the liveness to 0 at once and lets go of the
    // clock.
    motion.update(false, true);
    EXPECT_DOUBLE_EQ(motion.liveness(), 0);
    EXPECT_FALSE(clock.hasMovingValues());
}

TEST_F(PlayingIndicatorMotionTest, LiveBarsRedrawAtMostThirtyTimesASecondAtAnyFrameRate) {
    struct Case {
        double framesPerSecond;
        int redraws;
    };
    // Frames at 60, 120 and 144 per second are thinned out to about 30 redraws, while 20 per
    // second is below the limit and each frame redraws. The tolerance of 1 allows for a redraw
    // falling on either edge of the second.
    for (const Case& c : {Case{60, 30}, Case{120, 30}, Case{144, 30}, Case{20, 20}}) {
        SCOPED_TRACE(c.framesPerSecond);
        motion.update(true, true);
        // Reset after update(), so that a redraw requested by the switch itself is not counted.
        redraws = 0;
        step(1, 1 / c.framesPerSecond);
        EXPECT_NEAR(redraws, c.redraws, 1);
        // Takes the meter off screen so the next rate starts from still bars that go live afresh.
        motion.update(false, true);
    }
}

}  // namespace
}  // namespace nimbrel
