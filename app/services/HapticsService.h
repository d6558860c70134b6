#pragma once

#include <functional>

#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDMode.h"

namespace nimbrel {

// The tick of the pointing device when a user expansion of the island settles (one per expansion) and
// when the pointer reaches the island. Linux offers no haptic feedback of a pointing device, so by
// default a tick is only counted. Main thread only.
class HapticsService {
public:
    // Absent feedbacks count their ticks.
    explicit HapticsService(std::function<void()> performFeedback = {},
                            std::function<void()> performHoverFeedback = {});
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    bool isEnabled() const { return isEnabled_; }
    // Off also forgets an expansion under way.
    void setEnabled(bool enabled);

    // A user expansion began (a click, hover or the hot key).
    void userExpanded();
    // The expansion's animation settled: one tick, for an expansion armed and not ticked yet.
    void expansionSettled();
    // The pointer reached the island.
    void pointerArrived();
    // An island that is no longer open ends the expansion without a tick.
    void modeChanged(const HUDMode& mode);

    // The ticks counted by the default feedbacks.
    int feedbackCount() const { return feedbackCount_; }
    int hoverFeedbackCount() const { return hoverFeedbackCount_; }

private:
    std::function<void()> performFeedback_;
    std::function<void()> performHoverFeedback_;
    bool isEnabled_ = true;
    bool expansionIsArmed_ = false;
    int feedbackCount_ = 0;
    int hoverFeedbackCount_ = 0;
    ThreadAffinity affinity_{"HapticsService"};
};

}  // namespace nimbrel
