#pragma once

#include <vector>

#include <QAbstractButton>

#include "app/design/AnimatedValue.h"
#include "app/design/FocusRingShape.h"
#include "app/design/FrameClock.h"
#include "app/design/FrameDriver.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;

// "Get Started": white text on a capsule of the accent colour, at opacity 0.8 while pressed, 1 while
// hovered and 0.92 otherwise, outlined when contrast is wanted, a little smaller while pressed at full
// motion. At most 320 wide and 40 high. Hovering eases the opacity; pressing springs both. Its focus ring
// follows the capsule.
class WelcomePrimaryButton final : public QAbstractButton, public FocusRingShape {
    Q_OBJECT

public:
    WelcomePrimaryButton(const QString& title, const AppearanceModel& appearance, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {320, 40}; }
    double focusRingCornerRadius() const override { return height() / 2.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Moves the fill opacity and the scale to those of the state now.
    void stateChanged(const nimbrel::MotionAnimation& token);

    const AppearanceModel& appearance_;
    bool hovering_ = false;
    FrameClock clock_;
    FrameDriver driver_{clock_};
    AnimatedValue opacity_{clock_, 0.92};
    AnimatedValue scale_{clock_, 1};
    std::vector<Subscription> appearanceObservations_;
};

}  // namespace nimbrel
