#pragma once

#include <functional>
#include <limits>

#include "app/design/AnimatedValue.h"
#include "core/concurrency/Subscription.h"

namespace nimbrel {

class AppearanceModel;
class TimeSource;

// How the playing bars move, wherever they are drawn (the media card, the peek's wing, the ribbon).
// While live (a playing track at full motion, on screen) a beat keeps the frame clock running and asks
// for a redraw at most 30 times a second of the bars' own clock. A switch between live and still bars
// eases over 0.3 s at full motion and happens at once otherwise; a meter that comes on screen starts in
// its present state. It follows the appearance's motion level; nothing ticks while the bars stand still.
class PlayingIndicatorMotion {
public:
    // The bars' phases follow `clock`, the program's continuous clock; it, `appearance` and `frames` outlive
    // the motion.
    PlayingIndicatorMotion(const AppearanceModel& appearance, FrameClock& frames, const TimeSource& clock);

    // `shown`: the meter is on screen; `animating`: its track plays.
    void update(bool shown, bool animating);
    // The bars move (and the frame clock ticks for them).
    bool isLive() const { return live_; }
    // How far the bars have switched to live: 0 still, 1 live, between while the switch runs.
    double liveness() const { return liveness_.value(); }
    // The time the bars are drawn at, in seconds.
    double seconds() const;
    // Called whenever the bars should be drawn again.
    void setRedrawHandler(std::function<void()> handler) { redrawHandler_ = std::move(handler); }

private:
    void apply(bool appearing);
    void beat();
    void redraw();

    const AppearanceModel& appearance_;
    const TimeSource& clock_;
    AnimatedValue beat_;
    AnimatedValue liveness_;
    bool shown_ = false;
    bool animating_ = false;
    bool live_ = false;
    double nextRedraw_ = -std::numeric_limits<double>::infinity();
    std::function<void()> redrawHandler_;
    Subscription intensityObservation_;
    Subscription reduceMotionObservation_;
};

}  // namespace nimbrel
