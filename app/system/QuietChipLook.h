#pragma once

#include "core/appearance/RGBAColor.h"

namespace nimbrel::QuietChipLook {

// The small capsule text button of the System page: a faint capsule 24 × c high (c the content scale),
// with 10 × c of inset beside its title, inside a touch target of at least 44 × 44 points; drawn at 0.45
// opacity while disabled.
inline constexpr double capsuleHeight = 24;
inline constexpr double horizontalInset = 10;
inline constexpr double titlePointSize = 11;
inline constexpr double disabledOpacity = 0.45;

RGBAColor fill(bool hovered);
RGBAColor titleColor(bool hovered);

}  // namespace nimbrel::QuietChipLook
