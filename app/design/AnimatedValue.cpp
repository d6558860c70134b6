/*
 * Moves a number to its target frame by frame. animateTo() records the target and animation and,
 * unless the value can land at once, hands it to the clock. The clock calls step(), which advances
 * the spring or the ease and returns false on arrival. Every change goes through publish(), which
 * calls the handler.
 */
#include "app/design/AnimatedValue.h"

#include <cmath>

#include "app/design/EaseOutCurve.h"
#include "app/design/FrameClock.h"
#include "app/design/SpringMotion.h"

namespace nimbrel {
namespace {

// A value this close to its target, this slowly, has arrived.
constexpr double restDisplacement = 1e-3;
constexpr double restVelocity = 1e-2;

}  // namespace

AnimatedValue::AnimatedValue(FrameClock& clock, double value) : clock_(clock), value_(value), target_(value) {}

AnimatedValue::~AnimatedValue() {
    if (moving_) clock_.forget(this);
}

void AnimatedValue::animateTo(double target, const MotionAnimation& animation) {
    target_ = target;
    animation_ = animation;
    // step() divides by the duration, so an ease without a positive one jumps instead.
    const bool hasDuration = animation.kind == MotionAnimation::Kind::easeOut && animation.duration > 0;
    if (animation.kind == MotionAnimation::Kind::none ||
        (animation.kind == MotionAnimation::Kind::easeOut && !hasDuration)) {
        settle();
        return;
    }
    if (animation.kind == MotionAnimation::Kind::easeOut) {
        easeFrom_ = value_;
        easeElapsed_ = 0;
    }
    // A spring passing through its target still has velocity and must run on.
    if (value_ == target_ && velocity_ == 0) {
        settle();
        return;
    }
    if (!moving_) {
        moving_ = true;
        clock_.startMoving(this);
    }
}

bool AnimatedValue::step(double seconds) {
    if (animation_.kind == MotionAnimation::Kind::spring) {
        // The spring works on the distance from the target: at 80 with target 100 it starts from
        // -20, and a result of -15 publishes 85.
        const SpringState next = SpringMotion::advance({value_ - target_, velocity_}, animation_.mass,
                                                       animation_.stiffness, animation_.damping, seconds);
        if (std::abs(next.displacement) < restDisplacement && std::abs(next.velocity) < restVelocity) {
            arrive();
            return false;
        }
        velocity_ = next.velocity;
        publish(target_ + next.displacement);
        return true;
    }
    easeElapsed_ += seconds;
    const double progress = easeElapsed_ / animation_.duration;
    if (progress >= 1) {
        arrive();
        return false;
    }
    // Kept up during an ease so that a spring started midway takes over its speed.
    velocity_ = (target_ - easeFrom_) * EaseOutCurve::slope(progress) / animation_.duration;
    publish(easeFrom_ + (target_ - easeFrom_) * EaseOutCurve::progress(progress));
    return true;
}

void AnimatedValue::settle() {
    if (moving_) {
        // Cleared before arrive() calls the handler, which may then start a new animation.
        moving_ = false;
        clock_.forget(this);
    }
    arrive();
}

void AnimatedValue::arrive() {
    velocity_ = 0;
    publish(target_);
}

void AnimatedValue::publish(double value) {
    if (value == value_) return;
    value_ = value;
    if (changeHandler_) changeHandler_(value_);
}

}  // namespace nimbrel
