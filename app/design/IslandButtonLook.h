#pragma once

#include <optional>

#include "app/design/ResolvedMotionBehavior.h"
#include "core/appearance/RGBAColor.h"

namespace nimbrel {

// The state of a button under the pointer.
struct ButtonInteraction {
    bool pressed = false;
    bool hovered = false;
};

// What the island's two button styles draw, decided apart from the widgets that draw them.
namespace IslandButtonLook {

// Capsule buttons: padding 10 × s on each side and a height of at least 28 × s but never under 28,
// with s the size scale kept in 0.8...1.6.
double pillHorizontalPadding(double sizeScale);
double pillMinimumHeight(double sizeScale);
// The capsule's fill: the tint, or white without one, more opaque when hovered and more when pressed.
RGBAColor pillFill(ButtonInteraction interaction, const std::optional<RGBAColor>& tint);
// Rounded-square buttons: the corner radius, at most 0.36 × the diameter.
double circleCornerRadius(double diameter, double cornerRadius);
// White at an opacity by state; an idle button that is not prominent has no fill (opacity 0).
RGBAColor circleFill(ButtonInteraction interaction, bool prominent);
// Pressed buttons shrink to `pressedScale` at full motion only.
double scale(bool pressed, double pressedScale, ResolvedMotionBehavior motion);

inline constexpr double pillPressedScale = 0.96;
inline constexpr double circlePressedScale = 0.9;

}  // namespace IslandButtonLook
}  // namespace nimbrel
