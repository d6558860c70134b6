#pragma once

#include "app/expanded/ModuleElementView.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// The custom timer's minutes over the word "min": one element read out as "Timer" with "%d min",
// which the adjust gestures and, while it has the keyboard focus, the left and right arrow keys move
// by one minute within 1...180. The arrow keys are taken also at a bound, where they change nothing.
class TimerMinutesValueView : public ModuleElementView {
    Q_OBJECT
public:
    // `minutes` belongs to the host and outlives the view.
    TimerMinutesValueView(const AppearanceModel& appearance, ObservableValue<int>& minutes, QWidget* parent = nullptr);

    bool isAdjustable() const override { return true; }
    void adjust(AdjustDirection direction) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    const AppearanceModel& appearance_;
    ObservableValue<int>& minutes_;
    Subscription minutesObservation_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
