#pragma once

#include <functional>

#include <QSlider>

namespace nimbrel {

// The System page's volume slider over 0...1. What it shows is set from outside and never reported back;
// what the user does is reported through the handlers: a new value (dragging, or pressing the track,
// which sets the level under the pointer and drags on from there), the start and end of a drag, and a
// step of the Left or Right Arrow key, which the slider does not apply itself.
class SystemVolumeSlider final : public QSlider {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(double fraction)> value;
        std::function<void(bool editing)> editing;
        std::function<void(int stepCount)> step;
    };

    SystemVolumeSlider(Handlers handlers, QWidget* parent = nullptr);

    void showFraction(double fraction);
    double fraction() const;

    static constexpr int resolution = 1000;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The value whose handle centre is at `x`, clamped to the track.
    int valueAt(double x) const;

    Handlers handlers_;
    bool showing_ = false;
};

}  // namespace nimbrel
