#pragma once

#include "app/design/FrameClock.h"
#include "core/time/ManualTimeSource.h"

namespace nimbrel::testing_support {

// Runs `seconds` of frames of `frameSeconds` each, the continuous clock moved along with each frame.
inline void stepFrames(FrameClock& frames, ManualTimeSource& continuous, double seconds,
                       double frameSeconds = 1.0 / 60) {
    for (double elapsed = 0; elapsed < seconds - 1e-9; elapsed += frameSeconds) {
        continuous.advance(Duration::fromSeconds(frameSeconds).value());
        frames.advance(frameSeconds);
    }
}

}  // namespace nimbrel::testing_support
