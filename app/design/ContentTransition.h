#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "app/design/AnimatedValue.h"

namespace nimbrel {

// One thing a view shows (a text, a picture, a symbol, a whole wing) changing to another: while the
// change runs the old one leaves as the new one arrives, with `progress` going from 0 to 1 on the frame
// clock.
// A change without animation swaps at once. Nothing ticks once the change has settled.
template <typename T>
class ContentTransition {
public:
    ContentTransition(FrameClock& clock, T value) : current_(std::move(value)), progress_(clock, 1) {
        progress_.setChangeHandler([this](double progress) {
            if (progress >= 1) previous_.reset();
            if (changeHandler_) changeHandler_();
        });
    }

    // Shows `value` in place of the current one, leaving any running change alone (a change that the
    // animation is not keyed on, such as new artwork of the same track).
    void replace(T value) { current_ = std::move(value); }
    // Moves from the shown value to `value` along `animation`.
    void change(T value, const MotionAnimation& animation) {
        previous_ = std::move(current_);
        current_ = std::move(value);
        progress_.animateTo(0, MotionAnimation::none());
        progress_.animateTo(1, animation);
        if (!progress_.isMoving()) previous_.reset();
    }

    const T& current() const { return current_; }
    // The value leaving, only while the change runs.
    const std::optional<T>& previous() const { return previous_; }
    double progress() const { return progress_.value(); }
    bool isMoving() const { return progress_.isMoving(); }
    void setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

private:
    T current_;
    std::optional<T> previous_;
    AnimatedValue progress_;
    std::function<void()> changeHandler_;
};

}  // namespace nimbrel
