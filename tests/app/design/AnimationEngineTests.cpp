/*
 * Checks the motion code from the bottom up: the spring and ease-out formulas, the motion tokens
 * that parameterise them, then animated values driven by a frame clock. An AnimatedValue is built
 * on a FrameClock and moves only when the test advances that clock, so no test waits for real
 * time. The clock counts the values still moving, which is how a test knows that a motion has
 * ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/design/AnimatedValue.h"
#include "app/design/EaseOutCurve.h"
#include "app/design/FrameClock.h"
#include "app/design/MotionTokens.h"
#include "app/design/SpringMotion.h"

namespace nimbrel {
namespace {

constexpr double frameSeconds = 1.0 / 60;

// Runs the clock in 60 Hz frames until nothing moves, up to a limit; returns the frames used.
int runUntilSettled(FrameClock& clock, int limit = 600) {
    int frames = 0;
    // The default limit is 600 frames, ten seconds of motion. A value that never settles ends the
    // loop there, and the exact checks after the call then fail instead of the test hanging.
    while (clock.hasMovingValues() && frames < limit) {
        clock.advance(frameSeconds);
        ++frames;
    }
    return frames;
}

TEST(SpringMotionTest, MatchesSmallStepIntegrationForEveryDampingRegime) {
    struct Case {
        const char* name;
        double stiffness;
        double damping;
    };
    // With mass 1, critical damping is 2 * sqrt(stiffness): about 37.9 for 360, so 32 is under it;
    // exactly 40 for 400; and 20 for 100, so 60 is over it. Each row therefore reaches a different
    // form of the solution.
    const Case cases[] = {{"under", 360, 32}, {"critical", 400, 40}, {"over", 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Displacement and velocity both start away from zero, so an error in either term of the
        // solution shows.
        SpringState exact{-50, 120};
        SpringState integrated = exact;
        const double step = 1e-5;
        // 10000 steps of 1e-5 s make up the 0.1 s that the closed form covers in a single call.
        // The tolerances below leave room for the integration's own error.
        for (int i = 0; i < 10000; ++i) {  // 0.1 s by semi-implicit Euler
            const double acceleration = -c.stiffness * integrated.displacement - c.damping * integrated.velocity;
            integrated.velocity += acceleration * step;
            integrated.displacement += integrated.velocity * step;
        }
        exact = SpringMotion::advance(exact, 1, c.stiffness, c.damping, 0.1);
        EXPECT_NEAR(exact.displacement, integrated.displacement, 0.05);
        EXPECT_NEAR(exact.velocity, integrated.velocity, 0.5);
    }
}

TEST(MotionTokensTest, PressSpringFollowsFromResponseAndDampingFraction) {
    const MotionAnimation press = MotionTokens::press();
    // acos(-1) is pi, so omega is 2 * pi / 0.25, about 25.13 radians per second, and the expected
    // stiffness is its square, about 631.7.
    const double omega = 2 * std::acos(-1.0) / 0.25;
    EXPECT_NEAR(press.stiffness, omega * omega, 1e-9);
    // Damping divided by critical damping gives the damping fraction.
    EXPECT_NEAR(press.damping / (2 * std::sqrt(press.stiffness * press.mass)), 0.65, 1e-12);
}

TEST(MotionTokensTest, MotionLevelChoosesTheAnimation) {
    EXPECT_EQ(MotionTokens::forBehavior(MotionTokens::expand, ResolvedMotionBehavior::full), MotionTokens::expand);
    EXPECT_EQ(MotionTokens::forBehavior(MotionTokens::expand, ResolvedMotionBehavior::reduced),
              MotionTokens::reducedFade);
    EXPECT_EQ(MotionTokens::forBehavior(MotionTokens::expand, ResolvedMotionBehavior::off), MotionAnimation::none());
}

TEST(EaseOutCurveTest, StartsFastAndLandsGently) {
    EXPECT_EQ(EaseOutCurve::progress(0), 0);
    EXPECT_EQ(EaseOutCurve::progress(1), 1);
    EXPECT_GT(EaseOutCurve::progress(0.5), 0.6);
    EXPECT_NEAR(EaseOutCurve::slope(0), 1 / 0.58, 1e-9);
    EXPECT_GT(EaseOutCurve::slope(0.01), 1.5);
    EXPECT_LT(EaseOutCurve::slope(0.99), 0.1);
    // Samples the curve at 0.01, 0.02 and so on up to 1; the progress must never step backwards.
    double previous = 0;
    for (int i = 1; i <= 100; ++i) {
        const double value = EaseOutCurve::progress(i / 100.0);
        EXPECT_GE(value, previous);
        previous = value;
    }
}

TEST(AnimatedValueTest, SpringRetargetKeepsTheVelocity) {
    FrameClock clock;
    AnimatedValue value(clock, 0);
    value.animateTo(100, MotionTokens::expand);
    for (int i = 0; i < 5; ++i)
        clock.advance(frameSeconds);
    const double position = value.value();
    const double velocity = value.velocity();
    // Stops the test here if the value is not moving fast enough, since the overshoot expected
    // below depends on that speed.
    ASSERT_GT(velocity, 100);

    value.animateTo(-40, MotionTokens::collapse);
    // Retargeting alone moves nothing: position and velocity stay exactly equal until the next
    // frame.
    EXPECT_EQ(value.value(), position);
    EXPECT_EQ(value.velocity(), velocity);
    clock.advance(frameSeconds);
    EXPECT_GT(value.value(), position) << "the motion carries on before turning back";
    runUntilSettled(clock);
    // Exact equality holds because a settled spring ends on its target, not merely near it.
    EXPECT_EQ(value.value(), -40);
    EXPECT_FALSE(clock.hasMovingValues());
}

TEST(AnimatedValueTest, EaseOutReachesItsTargetAfterItsDurationAndHandsItsVelocityToASpring) {
    FrameClock clock;
    AnimatedValue value(clock, 0);
    value.animateTo(1, MotionTokens::reducedFade);
    clock.advance(0.06);
    // Past halfway but not finished after 0.06 s, so the motion is interrupted while it still has
    // a velocity to hand over.
    EXPECT_GT(value.value(), 0.5);
    EXPECT_LT(value.value(), 1);
    const double velocity = value.velocity();
    EXPECT_GT(velocity, 0);

    value.animateTo(2, MotionTokens::peek);
    EXPECT_EQ(value.velocity(), velocity);
    value.animateTo(0, MotionTokens::reducedFade);  // eased motions restart from where the value is
    // 0.12 s is enough to complete the fade in one advance, and the value must land exactly on 0.
    clock.advance(0.12);
    EXPECT_EQ(value.value(), 0);
    EXPECT_FALSE(value.isMoving());
}

TEST(AnimatedValueTest, NoAnimationJumpsAndReportsEachChangeOnce) {
    FrameClock clock;
    AnimatedValue value(clock, 3);
    std::vector<double> reported;
    value.setChangeHandler([&](double v) { reported.push_back(v); });
    value.animateTo(7, MotionAnimation::none());
    value.animateTo(7, MotionAnimation::none());
    // Even a spring starts no motion when the value already rests at the target, so only the first
    // call, from 3 to 7, is reported.
    value.animateTo(7, MotionTokens::peek);
    EXPECT_EQ(reported, std::vector<double>{7});
    EXPECT_FALSE(clock.hasMovingValues());
}

TEST(FrameClockTest, ReportsActivityAndSurvivesValuesStoppedOrDestroyedMidFrame) {
    FrameClock clock;
    std::vector<bool> activity;
    clock.setActivityHandler([&](bool running) { activity.push_back(running); });
    auto doomed = std::make_unique<AnimatedValue>(clock, 0);
    AnimatedValue stopper(clock, 0);
    AnimatedValue survivor(clock, 0);
    // The handlers change the set of moving values while the clock is working through it: one
    // destroys a value, the other stops one by jumping it to its own target.
    stopper.setChangeHandler([&](double) { doomed.reset(); });
    survivor.setChangeHandler([&](double) { stopper.animateTo(stopper.target(), MotionAnimation::none()); });

    stopper.animateTo(10, MotionTokens::peek);
    doomed->animateTo(10, MotionTokens::peek);
    survivor.animateTo(10, MotionTokens::peek);
    EXPECT_EQ(clock.movingValueCount(), 3u);
    clock.advance(frameSeconds);
    EXPECT_EQ(doomed, nullptr);
    // Of the three moving values, one is destroyed and one stopped within this frame, which leaves
    // only the survivor.
    EXPECT_EQ(clock.movingValueCount(), 1u);
    runUntilSettled(clock);
    EXPECT_EQ(survivor.value(), 10);
    // Activity is told on the change between idle and running, not per value: one true for three
    // starts, one false when the last value settles.
    EXPECT_EQ(activity, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace nimbrel
