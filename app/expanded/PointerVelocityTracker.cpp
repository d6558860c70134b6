#include "app/expanded/PointerVelocityTracker.h"

namespace nimbrel {
namespace {

// How far back the velocity looks, and how long the prediction carries it on.
constexpr double velocityWindow = 0.1;
constexpr double predictionHorizon = 0.25;

}  // namespace

void PointerVelocityTracker::add(double seconds, double x) {
    // A clock that went backwards starts the history anew.
    if (!samples_.empty() && seconds < samples_.back().seconds) samples_.clear();
    samples_.push_back({seconds, x});
    while (samples_.front().seconds < seconds - velocityWindow)
        samples_.pop_front();
}

double PointerVelocityTracker::predictedTravel() const {
    if (samples_.size() < 2) return 0;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double elapsed = last.seconds - first.seconds;
    if (!(elapsed > 0)) return 0;
    return (last.x - first.x) / elapsed * predictionHorizon;
}

}  // namespace nimbrel
