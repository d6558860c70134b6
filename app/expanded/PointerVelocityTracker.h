#pragma once

#include <deque>

namespace nimbrel {

// Follows the pointer's horizontal motion during a drag and predicts where it would come to rest if it
// let go now: its velocity over the last tenth of a second, carried on for a quarter of a second. A
// pointer that has stood still for that tenth predicts no travel.
class PointerVelocityTracker {
public:
    void reset() { samples_.clear(); }
    // The pointer at `x` (points) at `seconds` on the events' clock.
    void add(double seconds, double x);
    // Where the pointer would come to rest less where it is now, in points.
    double predictedTravel() const;

private:
    struct Sample {
        double seconds;
        double x;
    };
    std::deque<Sample> samples_;
};

}  // namespace nimbrel
