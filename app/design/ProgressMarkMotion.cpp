/*
 * Derives the lead spoke from the clock, while the beat's value serves only to bring frames. Late
 * or dropped frames therefore skip spokes rather than slow the turn.
 */
#include "app/design/ProgressMarkMotion.h"

#include <cmath>

#include "core/time/TimeSource.h"

namespace nimbrel {
namespace {

constexpr MotionAnimation beatStride = MotionAnimation::easeOut(1);

}  // namespace

ProgressMarkMotion::ProgressMarkMotion(FrameClock& frames, const TimeSource& clock) : clock_(clock), beat_(frames, 0) {
    beat_.setChangeHandler([this](double) { beat(); });
}

void ProgressMarkMotion::setShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (shown) {
        // Taken before the beat starts, so a mark shown again does not resume from the spoke it
        // was hidden at.
        leadSpoke_ = spokeNow();
        beat_.animateTo(beat_.value() + 1, beatStride);
    } else {
        beat_.animateTo(beat_.value(), MotionAnimation::none());
    }
}

int ProgressMarkMotion::spokeNow() const {
    // At 1.05 s, 1.05 * 8 / 0.8 = 10.5 floors to 10 steps, which is spoke 2.
    const double steps = std::floor(clock_.now().sinceOrigin().timeInterval() * spokeCount / turnTime);
    return static_cast<int>(std::fmod(steps, spokeCount));
}

void ProgressMarkMotion::beat() {
    if (!shown_) return;
    // Retargeted half-way, the ease never reaches its end, so the beat never settles while shown.
    if (beat_.target() - beat_.value() < 0.5) beat_.animateTo(beat_.value() + 1, beatStride);
    const int lead = spokeNow();
    if (lead == leadSpoke_) return;
    leadSpoke_ = lead;
    if (redrawHandler_) redrawHandler_();
}

}  // namespace nimbrel
