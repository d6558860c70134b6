#pragma once

#include <functional>

#include <QAbstractButton>

namespace nimbrel {

// A switch for a system power state. It shows the state it is given and never moves by itself: a click
// asks `onRequest` for the other state, and the switch follows once the system reports it. At least
// 44 × 44 points to touch; drawn fainter while disabled.
class SystemPowerSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    SystemPowerSwitch(std::function<void(bool on)> onRequest, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(bool)> onRequest_;
    bool on_ = false;
};

}  // namespace nimbrel
