#pragma once

#include <functional>

#include "app/design/MotionAnimation.h"

namespace nimbrel {

class FrameClock;

// A number that moves to its target with a chosen animation, ticking from a FrameClock. A spring that
// is given a new target keeps its current velocity, so a retargeted motion never jerks; an eased motion
// restarts from the current value. The clock must outlive the value.
class AnimatedValue {
public:
    explicit AnimatedValue(FrameClock& clock, double value = 0);
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;
    ~AnimatedValue();

    double value() const { return value_; }
    double velocity() const { return velocity_; }
    double target() const { return target_; }
    bool isMoving() const { return moving_; }

    // Moves to `target` with `animation`; MotionAnimation::none() jumps there at once.
    void animateTo(double target, const MotionAnimation& animation);
    // Called with the new value whenever it changes, on a jump or on a frame.
    void setChangeHandler(std::function<void(double)> handler) { changeHandler_ = std::move(handler); }

private:
    friend class FrameClock;
    // One frame; false once the value has settled on its target.
    bool step(double seconds);
    // Stops moving and jumps to the target.
    void settle();
    // Lands on the target; the clock takes the value off its list.
    void arrive();
    void publish(double value);

    FrameClock& clock_;
    double value_;
    double velocity_ = 0;
    double target_;
    MotionAnimation animation_;
    double easeFrom_ = 0;
    double easeElapsed_ = 0;
    bool moving_ = false;
    std::function<void(double)> changeHandler_;
};

}  // namespace nimbrel
