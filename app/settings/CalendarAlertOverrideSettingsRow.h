#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QPushButton;

namespace nimbrel {

// The note shown while calendar alerts are off in the desktop-integration alert profile or the run is in
// safe mode, shared by the Calendar and Sources pages. Outside safe mode it offers the way to the
// profile. It only explains and points; it writes no setting.
class CalendarAlertOverrideSettingsRow final : public QWidget {
public:
    // `reviewIntegration` shows where the alert profile is edited; it runs on the main thread.
    explicit CalendarAlertOverrideSettingsRow(std::function<void()> reviewIntegration, QWidget* parent = nullptr);

    void setSafeMode(bool safeMode);

private:
    QLabel* text_;
    QPushButton* integration_;
};

}  // namespace nimbrel
