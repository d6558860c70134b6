/*
 * Runs a repeating timer that asks for redraws, and takes the scale from the time elapsed rather
 * than from a count of ticks, so late ticks do not slow the breath.
 */
#include "app/bluetooth/HeadphoneArtworkBreathing.h"

#include <utility>

#include "app/bluetooth/HeadphoneArtworkLook.h"

namespace nimbrel {
namespace {

constexpr int breathingTickMs = 33;

}  // namespace

HeadphoneArtworkBreathing::HeadphoneArtworkBreathing(std::function<void()> redraw) {
    tick_.setInterval(breathingTickMs);
    QObject::connect(&tick_, &QTimer::timeout, [redraw = std::move(redraw)] { redraw(); });
}

void HeadphoneArtworkBreathing::setRunning(bool running) {
    // A repeated start must not restart the clock, or the scale would jump back to 1.
    if (running == tick_.isActive()) return;
    if (running) {
        clock_.start();
        tick_.start();
    } else {
        tick_.stop();
    }
}

double HeadphoneArtworkBreathing::factor() const {
    return tick_.isActive() ? HeadphoneArtworkLook::breathingFactor(clock_.elapsed() / 1000.0) : 1.0;
}

}  // namespace nimbrel
