#pragma once

#include <functional>
#include <utility>

#include "app/design/AnimatedValue.h"

namespace nimbrel {

class FrameClock;
class TimeSource;

// How a progress mark of spokes turns: while it is on screen, its lead spoke moves on by one place every
// 1/`spokeCount` of a turn on the program's continuous clock, at every motion level (a mark that stood
// still would read as stuck). A beat keeps the frame clock running while the mark is shown, and a redraw
// is asked only when the lead spoke moves; nothing ticks while the mark is hidden. Main thread only.
class ProgressMarkMotion {
public:
    static constexpr int spokeCount = 8;
    // One full turn, in seconds.
    static constexpr double turnTime = 0.8;

    // `clock` is the program's continuous clock; it and `frames` outlive the motion.
    ProgressMarkMotion(FrameClock& frames, const TimeSource& clock);

    // The mark came on screen (true) or left it (false).
    void setShown(bool shown);
    bool isShown() const { return shown_; }
    // The spoke that leads now, from 0 (the top) clockwise to spokeCount − 1.
    int leadSpoke() const { return leadSpoke_; }
    // Called whenever the lead spoke moved.
    void setRedrawHandler(std::function<void()> handler) { redrawHandler_ = std::move(handler); }

private:
    void beat();
    int spokeNow() const;

    const TimeSource& clock_;
    AnimatedValue beat_;
    bool shown_ = false;
    int leadSpoke_ = 0;
    std::function<void()> redrawHandler_;
};

}  // namespace nimbrel
