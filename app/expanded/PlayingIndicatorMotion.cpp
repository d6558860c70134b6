/*
 * Decides from visibility, playback and motion level whether the bars are live, and turns that
 * into frame ticks and redraw requests. All inputs meet in apply, which eases or sets liveness_
 * and starts or stops beat_. The beat's value is never drawn: its changes only drive beat(), which
 * thins them out to the redraw rate, while changes of liveness_ ask for a redraw directly.
 */
#include "app/expanded/PlayingIndicatorMotion.h"

#include "app/design/AppearanceModel.h"
#include "app/expanded/PlayingIndicatorLook.h"
#include "core/time/TimeSource.h"

namespace nimbrel {
namespace {

constexpr MotionAnimation stride = MotionAnimation::easeOut(1);
constexpr double minimumRedrawInterval = 1.0 / 30;

}  // namespace

PlayingIndicatorMotion::PlayingIndicatorMotion(const AppearanceModel& appearance, FrameClock& frames,
                                               const TimeSource& clock)
    : appearance_(appearance), clock_(clock), beat_(frames, 0), liveness_(frames, 0) {
    beat_.setChangeHandler([this](double) { beat(); });
    liveness_.setChangeHandler([this](double) { redraw(); });
    // Level changes count as no arrival, yet losing full motion still stops the bars at once,
    // since liveSwitch then gives no animation.
    intensityObservation_ = appearance_.animationIntensity().addObserver([this](AnimationIntensity) { apply(false); });
    reduceMotionObservation_ = appearance_.reduceMotion().addObserver([this](bool) { apply(false); });
}

double PlayingIndicatorMotion::seconds() const {
    return clock_.now().sinceOrigin().timeInterval();
}

void PlayingIndicatorMotion::update(bool shown, bool animating) {
    const bool appearing = shown && !shown_;
    shown_ = shown;
    animating_ = animating;
    apply(appearing);
}

void PlayingIndicatorMotion::apply(bool appearing) {
    const ResolvedMotionBehavior motion = appearance_.motionBehavior();
    const bool live = shown_ && PlayingIndicatorLook::isLive(animating_, motion);
    // An arrival goes on even with live unchanged, so that an ease left over from before the meter
    // was hidden is cut to its end.
    if (live == live_ && !appearing) return;
    live_ = live;
    // Off screen and on arrival the meter takes its state at once; on screen the switch eases.
    liveness_.animateTo(live ? 1 : 0,
                        shown_ && !appearing ? PlayingIndicatorLook::liveSwitch(motion) : MotionAnimation::none());
    if (live) {
        // Minus infinity makes the first beat due at once, whatever the clock reads.
        nextRedraw_ = -std::numeric_limits<double>::infinity();
        beat_.animateTo(beat_.value() + 1, stride);
    } else {
        beat_.animateTo(beat_.value(), MotionAnimation::none());
    }
}

void PlayingIndicatorMotion::beat() {
    // Retargeted half-way, the ease never reaches its end, so the beat never settles while live.
    if (live_ && beat_.target() - beat_.value() < 0.5) beat_.animateTo(beat_.value() + 1, stride);
    if (!live_) return;
    const double now = seconds();
    // Redraws keep to their 1/30 s schedule; after a gap it starts anew.
    const bool due = now >= nextRedraw_;
    // Waits only within one interval before the due time; a clock further behind than that falls
    // through and gets a new schedule.
    if (!due && now >= nextRedraw_ - minimumRedrawInterval) return;
    // Due at 1.000 and ticked at 1.010, the next redraw is at 1.033, not 1.043, so small delays do
    // not add up. Ticked at 1.050, more than an interval late, it is at 1.083.
    nextRedraw_ = due && now - nextRedraw_ < minimumRedrawInterval ? nextRedraw_ + minimumRedrawInterval
                                                                   : now + minimumRedrawInterval;
    redraw();
}

void PlayingIndicatorMotion::redraw() {
    if (redrawHandler_) redrawHandler_();
}

}  // namespace nimbrel
