#pragma once

#include <QTimer>

#include "app/expanded/ModuleElementView.h"
#include "app/expanded/ModuleVariant.h"
#include "app/expanded/ModuleViewEnvironment.h"
#include "core/concurrency/Subscription.h"
#include "core/events/CalendarContent.h"

class QBoxLayout;
class QLabel;

namespace nimbrel {

class CalendarGlanceView;

// The module view of a calendar event. The row: its start time (or "All-day") in the timer tint, its
// title on one line, cut at its tail, and how far off it is, at least 6 points after the title. The
// full form: the calendar glance's card for the event's day, with the event as its leading event and
// its Join button. The time is read from the environment's wall clock when built and every 30 s after,
// so the relative start moves on while the event shows. Assistive technologies read it as one element
// "Calendar" valued "title, relative start"; the full form keeps its card's own elements. The
// environment must carry the calendar's clocks (ModuleViewEnvironment::carriesCalendar).
class CalendarView : public ModuleElementView {
    Q_OBJECT
public:
    static constexpr int refreshIntervalSeconds = 30;

    CalendarView(const ModuleViewEnvironment& environment, const CalendarContent& content, ModuleVariant variant,
                 QWidget* parent = nullptr);

    // Reads the wall clock again.
    void refresh();
    bool isRefreshTimerActive() const { return refreshTimer_.isActive(); }
    // The row's parts; absent in the full form.
    QLabel* timeLabel() const { return time_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* relativeLabel() const { return relative_; }
    // The card of the full form; absent in the row.
    CalendarGlanceView* card() const { return card_; }

    bool exposesChildren() const override { return variant_ == ModuleVariant::full; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildRow();
    void applyScale();

    ModuleViewEnvironment environment_;
    CalendarContent content_;
    ModuleVariant variant_;
    QBoxLayout* row_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* relative_ = nullptr;
    CalendarGlanceView* card_ = nullptr;
    QTimer refreshTimer_;
    Subscription scaleObservation_;
};

}  // namespace nimbrel
