#pragma once

#include <QWidget>

#include "core/events/CalendarContent.h"
#include "core/lock/LockContentRules.h"

namespace nimbrel {

// The lock card's timer body: the "timer" symbol on an orange disc, the time left as a clock (empty when
// unknown) over "Timer running" or "Timer paused". Read-only.
class LockTimerCardView : public QWidget {
    Q_OBJECT
public:
    explicit LockTimerCardView(LockTimerSnapshot snapshot, QWidget* parent = nullptr);
    void setSnapshot(LockTimerSnapshot snapshot);

    QString primaryText() const;
    QString secondaryText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LockTimerSnapshot snapshot_;
};

// The lock card's calendar body: the "calendar" symbol on an orange disc, the event's title (two lines at
// most) over "All day" or its start in the locale's short time. Read-only; the title is plain text.
class LockCalendarCardView : public QWidget {
    Q_OBJECT
public:
    explicit LockCalendarCardView(CalendarContent event, QWidget* parent = nullptr);
    void setEvent(CalendarContent event);

    QString secondaryText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarContent event_;
};

}  // namespace nimbrel
