#pragma once

#include <QWidget>

namespace nimbrel {

class AppearanceModel;

// The notice at the top of the System page in safe mode, on a faint rounded fill: a pause symbol beside
// "Safe mode" over what the run pauses and how to leave it. Plain text; nothing to act on.
class SystemSafeModeNotice final : public QWidget {
    Q_OBJECT
public:
    explicit SystemSafeModeNotice(const AppearanceModel& appearance, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale() const;

    const AppearanceModel& appearance_;
};

}  // namespace nimbrel
