#pragma once

#include <QAbstractButton>

namespace nimbrel {

class AppearanceModel;

// "Get Started": white text on a capsule of the accent colour, at opacity 0.8 while pressed, 1 while
// hovered and 0.92 otherwise, outlined when contrast is wanted, a little smaller while pressed at full
// motion. At most 320 wide and 40 high.
class WelcomePrimaryButton final : public QAbstractButton {
    Q_OBJECT

public:
    WelcomePrimaryButton(const QString& title, const AppearanceModel& appearance, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {320, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const AppearanceModel& appearance_;
    bool hovering_ = false;
};

}  // namespace nimbrel
