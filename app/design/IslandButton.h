#pragma once

#include <vector>

#include <QAbstractButton>

#include "app/design/AnimatedValue.h"
#include "app/design/IslandButtonLook.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// The common ground of the island's painted buttons: hover and press states whose fill changes fade
// with the hover token and whose pressed scale follows the press spring, both chosen by the motion
// level. Subclasses say what each state looks like and paint it.
class IslandButton : public QAbstractButton {
    Q_OBJECT
public:
    ButtonInteraction interaction() const { return {isDown(), hovering_}; }

protected:
    IslandButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent);

    virtual RGBAColor fillFor(ButtonInteraction interaction) const = 0;
    virtual double pressedScale() const = 0;

    const AppearanceModel& appearance() const { return appearance_; }
    // The fill and scale of this frame.
    RGBAColor currentFill() const;
    double currentScale() const { return scale_.value(); }
    // Redraws when an appearance value the button shows changes.
    void redrawOnChange(ObservableReader<double> value);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void stateChanged(const MotionAnimation& token);

    const AppearanceModel& appearance_;
    bool hovering_ = false;
    // The fill blends from the colour shown when the state last changed to the fill of that new state.
    RGBAColor fillFrom_;
    ButtonInteraction fillTarget_;
    AnimatedValue fillProgress_;
    AnimatedValue scale_;
    std::vector<Subscription> appearanceObservations_;
};

}  // namespace nimbrel
