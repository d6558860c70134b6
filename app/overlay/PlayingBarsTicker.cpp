#include "app/overlay/PlayingBarsTicker.h"

namespace nimbrel {
namespace {

constexpr MotionAnimation stride = MotionAnimation::easeOut(1);

}  // namespace

PlayingBarsTicker::PlayingBarsTicker(FrameClock& clock) : beat_(clock, 0) {
    beat_.setChangeHandler([this](double value) {
        // Retargeted half-way, the ease never reaches its end, so the beat never settles while live.
        if (live_ && beat_.target() - value < 0.5) beat_.animateTo(value + 1, stride);
        if (frameHandler_) frameHandler_();
    });
}

void PlayingBarsTicker::setLive(bool live) {
    if (live == live_) return;
    live_ = live;
    if (live) {
        beat_.animateTo(beat_.value() + 1, stride);
    } else {
        beat_.animateTo(beat_.value(), MotionAnimation::none());
    }
}

}  // namespace nimbrel
