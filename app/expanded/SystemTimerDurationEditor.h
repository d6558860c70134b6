#pragma once

#include <functional>

#include <QWidget>

#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"

class QVBoxLayout;
class QHBoxLayout;

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class IslandIconButton;
class IslandPillButton;
class ModuleTextView;
class TimerMinutesValueView;

// The custom timer's editor on the System page: a header with a close button, minus and plus around
// the minutes (1 to 180, one minute a step), and a start button. It edits its host's minutes and runs
// the host's start and cancel actions; it starts no timer itself. Assistive technologies read it as a
// group named "Custom timer".
class SystemTimerDurationEditor : public QWidget {
    Q_OBJECT
public:
    // `minutes` and the clock belong to the host and outlive the editor.
    SystemTimerDurationEditor(const AppearanceModel& appearance, FrameClock& clock, ObservableValue<int>& minutes,
                              std::function<void()> start, std::function<void()> cancel, QWidget* parent = nullptr);

    IslandIconButton* closeButton() const { return close_; }
    IslandIconButton* minusButton() const { return minus_; }
    IslandIconButton* plusButton() const { return plus_; }
    TimerMinutesValueView* value() const { return value_; }
    IslandPillButton* startButton() const { return start_; }

private:
    void applyScale(double sizeScale);
    void refreshButtons();

    const AppearanceModel& appearance_;
    ObservableValue<int>& minutes_;
    QVBoxLayout* layout_;
    QHBoxLayout* header_;
    QHBoxLayout* stepper_;
    ModuleTextView* title_;
    IslandIconButton* close_;
    IslandIconButton* minus_;
    TimerMinutesValueView* value_;
    IslandIconButton* plus_;
    IslandPillButton* start_;
    Subscription minutesObservation_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
