#pragma once

#include <functional>

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace nimbrel {

enum class PermissionStatus;

// The way back to calendar access, shared by the Calendar and Sources pages: "Allow calendar…" while
// access was never asked for (disabled, with a small busy indicator, while a request runs), "Open
// Desktop Settings" while it was refused and the desktop has a settings application, nothing otherwise.
class CalendarPermissionRecoveryControls final : public QWidget {
public:
    // `request` asks for access; `review` opens the desktop's settings. Both run on the main thread.
    CalendarPermissionRecoveryControls(std::function<void()> request, std::function<void()> review,
                                       QWidget* parent = nullptr);

    void setState(PermissionStatus status, bool isRequesting, bool canOpenSystemSettings);

private:
    QPushButton* review_;
    QPushButton* allow_;
    QProgressBar* progress_;
};

}  // namespace nimbrel
