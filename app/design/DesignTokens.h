#pragma once

#include "core/appearance/RGBAColor.h"

namespace nimbrel {

class HUDEvent;

// The island's fixed colours, opacities and the one shared font size; every view refers to them by name.
// The named system colours are the dark-appearance values this build settles on.
namespace DesignTokens {

inline constexpr RGBAColor islandFill = {0, 0, 0, 1};
inline constexpr RGBAColor textPrimary = RGBAColor::white(1);
inline constexpr RGBAColor textSecondary = RGBAColor::white(1, 0.57);
inline constexpr RGBAColor textTertiary = RGBAColor::white(1, 0.38);
inline constexpr RGBAColor fillSecondary = RGBAColor::white(1, 0.18);
inline constexpr RGBAColor fillTertiary = RGBAColor::white(1, 0.12);
inline constexpr RGBAColor fillQuaternary = RGBAColor::white(1, 0.08);
inline constexpr RGBAColor separator = RGBAColor::white(1, 0.105);
inline constexpr RGBAColor artworkStroke = RGBAColor::white(1, 0.1);
inline constexpr RGBAColor islandRim = RGBAColor::white(1, 0.075);
inline constexpr RGBAColor contrastStroke = RGBAColor::white(1, 0.35);

inline constexpr RGBAColor systemOrange = RGBAColor::bytes(255, 159, 10);
inline constexpr RGBAColor systemGreen = RGBAColor::bytes(48, 209, 88);
inline constexpr RGBAColor systemYellow = RGBAColor::bytes(255, 214, 10);
inline constexpr RGBAColor systemRed = RGBAColor::bytes(255, 69, 58);
inline constexpr RGBAColor systemIndigo = RGBAColor::bytes(94, 92, 230);
inline constexpr RGBAColor systemTeal = RGBAColor::bytes(64, 200, 224);

inline constexpr RGBAColor tintTimer = systemOrange;
inline constexpr RGBAColor tintCharge = systemGreen;
inline constexpr RGBAColor tintWarning = systemYellow;
inline constexpr RGBAColor tintError = systemRed;
inline constexpr RGBAColor tintFocus = systemIndigo;

// The keyboard focus ring: a line `width` wide in the accent colour at `opacity`, standing `gap` outside
// the focused control's edge and following its corners. Where contrast is wanted it is wider and opaque.
struct FocusRingStyle {
    double gap;
    double width;
    double opacity;
};
inline constexpr FocusRingStyle focusRing{2, 2, 0.9};
inline constexpr FocusRingStyle contrastFocusRing{2, 3, 1};
// The corner radius of a focused control that does not tell its own: at most half its shorter side.
inline constexpr double focusRingControlCornerRadius = 8;

// Subtitles of the lock-screen timer and calendar cards: the system font at this size, default weight.
inline constexpr double subtitleFontPointSize = 11.5;

// The colour of an event's glyph, decided by its content alone; no event gives textPrimary.
RGBAColor tint(const HUDEvent* event);

}  // namespace DesignTokens
}  // namespace nimbrel
