/*
 * Holds the numbers behind both button styles as pure functions of their arguments, so widgets can
 * call them on every paint and hit test.
 */
#include "app/design/IslandButtonLook.h"

#include <algorithm>

namespace nimbrel::IslandButtonLook {
namespace {

double sizeFactor(double sizeScale) {
    // Written so that a NaN fails the comparison and yields 0.8.
    return sizeScale > 0.8 ? std::min(sizeScale, 1.6) : 0.8;
}

}  // namespace

double pillHorizontalPadding(double sizeScale) {
    return 10 * sizeFactor(sizeScale);
}

double pillMinimumHeight(double sizeScale) {
    // Scale 0.8 would give 22.4 and is raised to 28; scale 1.6 gives 44.8.
    return std::max(28.0, 28 * sizeFactor(sizeScale));
}

RGBAColor pillFill(ButtonInteraction interaction, const std::optional<RGBAColor>& tint) {
    const RGBAColor base = tint.value_or(RGBAColor::white(1));
    // Pressed is tested first, because a pressed button is usually hovered too.
    if (interaction.pressed) return base.withOpacity(tint ? 0.38 : 0.18);
    if (interaction.hovered) return base.withOpacity(tint ? 0.33 : 0.14);
    return base.withOpacity(tint ? 0.28 : 0.10);
}

double circleCornerRadius(double diameter, double cornerRadius) {
    // A diameter of 30 caps the radius at 10.8, however large the requested one is.
    return std::min(0.36 * diameter, cornerRadius);
}

RGBAColor circleFill(ButtonInteraction interaction, bool prominent) {
    if (interaction.pressed) return RGBAColor::white(1, prominent ? 0.24 : 0.20);
    if (interaction.hovered) return RGBAColor::white(1, prominent ? 0.17 : 0.14);
    return RGBAColor::white(1, prominent ? 0.11 : 0);
}

double scale(bool pressed, double pressedScale, ResolvedMotionBehavior motion) {
    return pressed && motion == ResolvedMotionBehavior::full ? pressedScale : 1.0;
}

}  // namespace nimbrel::IslandButtonLook
