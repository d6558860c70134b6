#pragma once

#include <functional>

#include "app/design/AnimatedValue.h"

namespace nimbrel {

// Keeps the frame clock running while a wing's playing bars move, and lets it rest otherwise: while
// live, every frame calls the handler (which redraws the bars at the current time). Its beat is kept
// moving by pushing its target ahead before it can settle.
class PlayingBarsTicker {
public:
    explicit PlayingBarsTicker(FrameClock& clock);

    void setLive(bool live);
    bool isLive() const { return live_; }
    void setFrameHandler(std::function<void()> handler) { frameHandler_ = std::move(handler); }

private:
    AnimatedValue beat_;
    bool live_ = false;
    std::function<void()> frameHandler_;
};

}  // namespace nimbrel
