#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace nimbrel {

class FrameClock;

// Ticks a FrameClock from a precise timer at display rate while anything moves, and not at all
// otherwise. Each frame advances the clock by the real time since the previous one.
class FrameDriver : public QObject {
    Q_OBJECT
public:
    explicit FrameDriver(FrameClock& clock, QObject* parent = nullptr);
    ~FrameDriver() override;

private:
    void setRunning(bool running);
    void tick();

    FrameClock& clock_;
    QTimer timer_;
    QElapsedTimer sinceLastFrame_;
};

}  // namespace nimbrel
