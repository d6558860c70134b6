#include "app/design/ProgressMarkMotion.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/design/FrameClock.h"
#include "core/time/ManualTimeSource.h"
#include "tests/support/FrameSteps.h"

namespace nimbrel {
namespace {

// The mark's motion on a stepped frame clock, with the continuous clock moved along with each frame.
class ProgressMarkMotionTest : public ::testing::Test {
protected:
    ProgressMarkMotionTest() {
        motion.setRedrawHandler([this] { ++redraws; });
    }

    void step(double seconds, double frameLength = 1.0 / 60) {
        testing_support::stepFrames(frames, continuous, seconds, frameLength);
    }

    FrameClock frames;
    ManualTimeSource continuous;
    int redraws = 0;
    ProgressMarkMotion motion{frames, continuous};
};

TEST_F(ProgressMarkMotionTest, AShownMarkTurnsOneSpokeAtATimeAndRedrawsOnlyWhenItMoves) {
    EXPECT_FALSE(frames.hasMovingValues());
    continuous.advance(Duration::fromSeconds(0.25).value());
    motion.setShown(true);
    // A mark that comes on screen takes the place of the turn the clock is at.
    EXPECT_EQ(motion.leadSpoke(), 2);
    EXPECT_TRUE(frames.hasMovingValues());
    std::vector<int> leads{motion.leadSpoke()};
    motion.setRedrawHandler([&] { leads.push_back(motion.leadSpoke()); });
    step(ProgressMarkMotion::turnTime);
    EXPECT_EQ(leads, (std::vector<int>{2, 3, 4, 5, 6, 7, 0, 1, 2}));
    EXPECT_TRUE(frames.hasMovingValues());
}

TEST_F(ProgressMarkMotionTest, AHiddenMarkStandsStillAndLetsTheFrameClockRest) {
    motion.setShown(true);
    step(0.5);
    motion.setShown(false);
    EXPECT_FALSE(frames.hasMovingValues());
    redraws = 0;
    const int lead = motion.leadSpoke();
    step(1);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(motion.leadSpoke(), lead);
    // Shown again, it turns again.
    motion.setShown(true);
    step(0.5);
    EXPECT_GE(redraws, 4);
}

}  // namespace
}  // namespace nimbrel
