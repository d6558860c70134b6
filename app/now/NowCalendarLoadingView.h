#pragma once

#include <QWidget>

#include "app/design/ProgressMarkMotion.h"

namespace nimbrel {

class AppearanceModel;
class FrameClock;
class TimeSource;

// The calendar part while the calendar loads: a small progress mark beside "Now" over "Loading events…",
// at least 58 points tall at scale 1, read as one element. The mark turns while the row is on screen.
class NowCalendarLoadingView : public QWidget {
    Q_OBJECT
public:
    // `clock` is the program's continuous clock; it, `appearance` and `frames` outlive the view.
    NowCalendarLoadingView(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock,
                           QWidget* parent = nullptr);

    const ProgressMarkMotion& markMotion() const { return markMotion_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont captionFont() const;
    QFont titleFont() const;
    double markSide() const;

    const AppearanceModel& appearance_;
    ProgressMarkMotion markMotion_;
};

}  // namespace nimbrel
