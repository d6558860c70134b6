#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QTimer>

namespace nimbrel {

// The slow breath of a headset's symbol while it runs: a tick about 30 times a second that asks its
// host to redraw, and the scale to draw at, 1 + 0.018 × sin(1.6 t) t seconds after it started; 1 while
// stopped. Nothing ticks while it is stopped.
class HeadphoneArtworkBreathing {
public:
    explicit HeadphoneArtworkBreathing(std::function<void()> redraw);

    // Starts (from t = 0) or stops it; the same state again changes nothing.
    void setRunning(bool running);
    bool isRunning() const { return tick_.isActive(); }
    double factor() const;

private:
    QTimer tick_;
    QElapsedTimer clock_;
};

}  // namespace nimbrel
