#pragma once

#include <QAbstractButton>

#include "app/design/AnimatedValue.h"
#include "app/design/IslandButtonLook.h"
#include "core/concurrency/ObservableValue.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;

// The common ground of the island's painted buttons: hover and press states whose fill changes fade
// with the hover token and whose pressed scale follows the press spring, both chosen by the motion
// level. Subclasses say what each state looks like and paint it.
class IslandButton : public QAbstractButton {
    Q_OBJECT
public:
    ~IslandButton() override;

    ButtonInteraction interaction() const { return {isDown(), hovering_}; }

protected:
    IslandButton(AppearanceModel& appearance, FrameClock& clock, QWidget* parent);

    virtual RGBAColor fillFor(ButtonInteraction interaction) const = 0;
    virtual double pressedScale() const = 0;

    AppearanceModel& appearance() const { return appearance_; }
    // The fill and scale of this frame.
    RGBAColor currentFill() const;
    double currentScale() const { return scale_.value(); }
    // Redraws when an appearance value the button shows changes.
    void redrawOnChange(ObservableValue<double>& value);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void stateChanged(const MotionAnimation& token);

    AppearanceModel& appearance_;
    bool hovering_ = false;
    // The fill blends from the colour shown when the state last changed to the fill of that new state.
    RGBAColor fillFrom_;
    ButtonInteraction fillTarget_;
    AnimatedValue fillProgress_;
    AnimatedValue scale_;
    ObserverToken accentObserver_;
    std::vector<std::pair<ObservableValue<double>*, ObserverToken>> doubleObservers_;
};

}  // namespace nimbrel
