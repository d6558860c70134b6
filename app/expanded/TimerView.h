#pragma once

#include "app/expanded/StatusRowView.h"
#include "app/expanded/TimerPresentation.h"

namespace nimbrel {

// The module view of a timer event: the remaining time as the event gave it (or the phase in a word)
// and, while the countdown runs, a bar of the time gone. It does not follow the timer hub. Read out as
// "Timer" with the label.
class TimerView : public StatusRowView {
    Q_OBJECT
public:
    TimerView(const AppearanceModel& appearance, const TimerContent& content, QWidget* parent = nullptr);

    const TimerRowPresentation& presentation() const { return presentation_; }

private:
    void rebuild() override;

    TimerRowPresentation presentation_;
};

}  // namespace nimbrel
