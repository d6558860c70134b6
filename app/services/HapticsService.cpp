/*
 * Turns island events into ticks through one flag: userExpanded arms it and expansionSettled
 * spends it, so repeated settling gives one tick. Disabling, or a mode that is not open, disarms
 * it in between.
 */
#include "app/services/HapticsService.h"

#include <utility>

namespace nimbrel {

HapticsService::HapticsService(std::function<void()> performFeedback, std::function<void()> performHoverFeedback)
    : performFeedback_(std::move(performFeedback)), performHoverFeedback_(std::move(performHoverFeedback)) {
    if (!performFeedback_) {
        performFeedback_ = [this] { ++feedbackCount_; };
    }
    if (!performHoverFeedback_) {
        performHoverFeedback_ = [this] { ++hoverFeedbackCount_; };
    }
}

void HapticsService::setEnabled(bool enabled) {
    affinity_.check();
    isEnabled_ = enabled;
    if (!enabled) {
        expansionIsArmed_ = false;
    }
}

void HapticsService::userExpanded() {
    affinity_.check();
    // An expansion begun while disabled stays unarmed, even if ticks are enabled before it
    // settles.
    expansionIsArmed_ = isEnabled_;
}

void HapticsService::expansionSettled() {
    affinity_.check();
    if (isEnabled_ && expansionIsArmed_) {
        // Disarmed before the callback runs, so a callback that leads back here cannot tick twice.
        expansionIsArmed_ = false;
        performFeedback_();
    }
}

void HapticsService::pointerArrived() {
    affinity_.check();
    if (isEnabled_) {
        performHoverFeedback_();
    }
}

void HapticsService::modeChanged(const HUDMode& mode) {
    affinity_.check();
    if (!mode.isOpen()) {
        expansionIsArmed_ = false;
    }
}

}  // namespace nimbrel
