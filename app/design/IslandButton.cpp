/*
 * Turns pointer and press changes into animated fill and scale values that subclasses paint with.
 * Each change goes through stateChanged(), which retargets both animations; their change handlers
 * then ask for repaints. Observer subscriptions are kept in the button, so they last as long as it
 * does.
 */
#include "app/design/IslandButton.h"

#include <algorithm>

#include "app/design/AppearanceModel.h"
#include "app/design/MotionTokens.h"

namespace nimbrel {

IslandButton::IslandButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance), fillProgress_(clock, 1), scale_(clock, 1) {
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::TabFocus);
    fillProgress_.setChangeHandler([this](double) { update(); });
    scale_.setChangeHandler([this](double) { update(); });
    // Qt has already updated isDown() when it emits these signals, so interaction() reports the
    // new state.
    connect(this, &QAbstractButton::pressed, this, [this] { stateChanged(MotionTokens::press()); });
    connect(this, &QAbstractButton::released, this, [this] { stateChanged(MotionTokens::press()); });
    appearanceObservations_.push_back(appearance_.accentColor().addObserver([this](const RGBAColor&) { update(); }));
}

void IslandButton::redrawOnChange(ObservableReader<double> value) {
    appearanceObservations_.push_back(value.addObserver([this](double) {
        // The value may affect the size hint as well as the look, so the layout is asked again
        // before the repaint.
        updateGeometry();
        update();
    }));
}

RGBAColor IslandButton::currentFill() const {
    // The target is the fill of the state last moved to, not of the state now: a change reads the
    // colour still shown before it moves the target.
    const RGBAColor target = fillFor(fillTarget_);
    if (!fillProgress_.isMoving()) return target;
    // The clamp stops a progress outside 0 to 1 from mixing beyond either colour.
    return RGBAColor::mix(fillFrom_, target, std::clamp(fillProgress_.value(), 0.0, 1.0));
}

void IslandButton::enterEvent(QEnterEvent* event) {
    // Set before stateChanged(), which reads it through interaction().
    hovering_ = true;
    stateChanged(MotionTokens::controlHover);
    QAbstractButton::enterEvent(event);
}

void IslandButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    stateChanged(MotionTokens::controlHover);
    QAbstractButton::leaveEvent(event);
}

void IslandButton::stateChanged(const MotionAnimation& token) {
    const ResolvedMotionBehavior motion = appearance_.motionBehavior();
    const MotionAnimation animation = MotionTokens::forBehavior(token, motion);
    // Must come before the target and progress change: a fade interrupted halfway then continues
    // from the blended colour on screen instead of jumping.
    fillFrom_ = currentFill();
    fillTarget_ = interaction();
    // Jumps back to 0 without animation, so the next call runs the whole fade from the new
    // starting colour.
    fillProgress_.animateTo(0, MotionAnimation::none());
    fillProgress_.animateTo(1, animation);
    // Scale uses the press animation even when a hover change led here.
    scale_.animateTo(IslandButtonLook::scale(isDown(), pressedScale(), motion),
                     MotionTokens::forBehavior(MotionTokens::press(), motion));
    update();
}

}  // namespace nimbrel
