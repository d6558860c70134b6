#include "app/design/RollingTextLayers.h"

#include <algorithm>

namespace nimbrel {
namespace {

// How far a text rolls, as a fraction of the line height.
constexpr double rollDistance = 0.6;

}  // namespace

RollingTextLayers RollingTextLayers::at(double progress, bool rolls) {
    // A spring may overshoot: the offsets follow it, the opacities stay in 0...1.
    const double opacity = std::clamp(progress, 0.0, 1.0);
    const double distance = rolls ? rollDistance : 0;
    return {.leavingOffset = -distance * progress,
            .leavingOpacity = 1 - opacity,
            .arrivingOffset = distance * (1 - progress),
            .arrivingOpacity = opacity};
}

}  // namespace nimbrel
