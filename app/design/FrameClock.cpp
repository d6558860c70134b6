#include "app/design/FrameClock.h"

#include <algorithm>

#include "app/design/AnimatedValue.h"

namespace nimbrel {

FrameClock::~FrameClock() {
    for (AnimatedValue* value : moving_) {
        if (value) value->moving_ = false;
    }
}

void FrameClock::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    advancing_ = true;
    // Values started by a change handler during this frame join from the next frame on.
    const std::size_t count = moving_.size();
    for (std::size_t i = 0; i < count; ++i) {
        AnimatedValue* value = moving_[i];
        if (!value) continue;
        const bool stillMoving = value->step(seconds);
        // A change handler may have stopped or destroyed the value; its slot is null then.
        if (!stillMoving && moving_[i] == value) {
            value->moving_ = false;
            moving_[i] = nullptr;
            --movingCount_;
        }
    }
    advancing_ = false;
    compact();
    if (movingCount_ == 0 && count > 0 && activityHandler_) activityHandler_(false);
}

void FrameClock::startMoving(AnimatedValue* value) {
    moving_.push_back(value);
    if (++movingCount_ == 1 && activityHandler_) activityHandler_(true);
}

void FrameClock::forget(AnimatedValue* value) {
    const auto slot = std::find(moving_.begin(), moving_.end(), value);
    if (slot == moving_.end()) return;
    *slot = nullptr;
    --movingCount_;
    if (!advancing_) {
        compact();
        if (movingCount_ == 0 && activityHandler_) activityHandler_(false);
    }
}

void FrameClock::compact() {
    moving_.erase(std::remove(moving_.begin(), moving_.end(), nullptr), moving_.end());
}

}  // namespace nimbrel
