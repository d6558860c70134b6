/*
 * Runs a timer only while the clock reports moving values and passes it the measured time between
 * ticks, so a late tick makes a longer step.
 */
#include "app/design/FrameDriver.h"

#include "app/design/FrameClock.h"

namespace nimbrel {
namespace {

constexpr int frameIntervalMilliseconds = 16;

}  // namespace

FrameDriver::FrameDriver(FrameClock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameIntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &FrameDriver::tick);
    clock_.setActivityHandler([this](bool running) { setRunning(running); });
    // The handler reports only changes, so values already moving are picked up here.
    setRunning(clock_.hasMovingValues());
}

FrameDriver::~FrameDriver() {
    // The handler captures this driver, so the clock must outlive it.
    clock_.setActivityHandler({});
}

void FrameDriver::setRunning(bool running) {
    if (running == timer_.isActive()) return;
    if (running) {
        // Restarted so that idle time is not counted in the first frame.
        sinceLastFrame_.start();
        timer_.start();
    } else {
        timer_.stop();
    }
}

void FrameDriver::tick() {
    const double seconds = static_cast<double>(sinceLastFrame_.nsecsElapsed()) / 1e9;
    sinceLastFrame_.restart();
    clock_.advance(seconds);
}

}  // namespace nimbrel
