#pragma once

#include <functional>

#include <QWidget>

class QProgressBar;
class QPushButton;

namespace nimbrel {

enum class PermissionStatus;

// The way to calendar access, shared by the Calendar and Sources pages: "Allow calendar…" while access
// was never asked for (disabled, with a small busy indicator, while a request runs), nothing otherwise.
class CalendarPermissionRecoveryControls final : public QWidget {
public:
    // `request` asks for access, on the main thread.
    explicit CalendarPermissionRecoveryControls(std::function<void()> request, QWidget* parent = nullptr);

    void setState(PermissionStatus status, bool isRequesting);

private:
    QPushButton* allow_;
    QProgressBar* progress_;
};

}  // namespace nimbrel
