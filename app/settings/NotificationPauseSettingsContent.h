#pragma once

#include <QWidget>
#include <vector>

#include "core/concurrency/Subscription.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace nimbrel {

class NotificationPauseModel;

// The pause of island notifications: while a pause runs, how many minutes are left (redrawn every
// minute); a button per offered length; "Resume notifications" while paused. The buttons stand in a
// row when it fits the width, else one under another.
class NotificationPauseSettingsContent : public QWidget {
public:
    explicit NotificationPauseSettingsContent(NotificationPauseModel& model, QWidget* parent = nullptr);

    void refresh();
    const QLabel& pausedLabel() const { return *pausedText_; }
    bool showsPausedLabel() const;
    const std::vector<QPushButton*>& durationButtons() const { return durations_; }
    const QPushButton& resumeButton() const { return *resume_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeControls(int width);

    NotificationPauseModel& model_;
    QWidget* paused_;
    QLabel* pausedText_;
    QBoxLayout* controls_;
    std::vector<QPushButton*> durations_;
    QPushButton* resume_;
    QTimer* minuteTimer_;
    Subscription observation_;
};

}  // namespace nimbrel
