#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace nimbrel {

class AnimatedValue;

// The one clock every animation ticks from. Each `advance` is one frame: every moving value steps by
// the frame's length. A driver (the app's display timer, or a test by hand) calls `advance`; it learns
// through the activity handler when frames are needed at all, so an idle island costs no timer.
class FrameClock {
public:
    FrameClock() = default;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;
    ~FrameClock();

    // Steps every moving value by `seconds` (negative or NaN lengths count as 0).
    void advance(double seconds);
    bool hasMovingValues() const { return movingCount_ > 0; }
    std::size_t movingValueCount() const { return movingCount_; }
    // Called with true when the first value starts moving and with false when the last one settles.
    void setActivityHandler(std::function<void(bool)> handler) { activityHandler_ = std::move(handler); }

private:
    friend class AnimatedValue;
    void startMoving(AnimatedValue* value);
    void forget(AnimatedValue* value);
    void compact();

    std::vector<AnimatedValue*> moving_;  // slots of values gone during a frame are null until compacted
    std::size_t movingCount_ = 0;
    bool advancing_ = false;
    std::function<void(bool)> activityHandler_;
};

}  // namespace nimbrel
