#pragma once

#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// The calendar part while the calendar loads: a small progress mark beside "Now" over "Loading events…",
// at least 58 points tall at scale 1, read as one element.
class NowCalendarLoadingView : public QWidget {
    Q_OBJECT
public:
    explicit NowCalendarLoadingView(const AppearanceModel& appearance, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
    QFont titleFont() const;
    double markSide() const;

    const AppearanceModel& appearance_;
};

}  // namespace nimbrel
