#pragma once

#include <optional>

#include "app/design/HUDPage.h"
#include "app/overlay/NotchWingLayout.h"
#include "core/display/HUDFrames.h"
#include "core/events/HUDKind.h"

namespace nimbrel {

class HUDEvent;

// Where a peek card puts things: its surface and the camera housing in panel-local coordinates, the
// paddings of its wings and its lip, and the page a click opens. Lengths written k × … scale with the
// size scale kept in 0.8...1.6.
namespace PeekCardPresentation {

// Height the island surface reserves for the lip under the camera housing, when it reserves one.
inline constexpr double lipHeight = 26;
// How far the wings start tucked towards the camera before the reveal springs them out.
inline constexpr double revealOffset = 8;
// Side inset of the module row on a display without a camera housing (not scaled).
inline constexpr double inlineRowInset = 14;
// The lip's text: its size, and how far it may shrink before it is cut off.
inline constexpr double lipFontSize = 12.5;
inline constexpr double lipMinimumScale = 0.8;
inline constexpr double lipBottomPadding = 4;
// The media lip: its note symbol, the gap after it, its scrolling speed and its dwell at each end.
inline constexpr double lipSymbolFontSize = 10;
inline constexpr double lipSymbolSpacing = 6;

// The peek surface: `surfaceLocal` when given, else the peek frame in the panel's local coordinates.
Rect surfaceRect(const HUDFrames& frames, const std::optional<Rect>& surfaceLocal);
// The camera housing in the panel's local coordinates; absent on a display without one.
std::optional<Rect> notchRect(const HUDFrames& frames);

// 19 for media, else 10 × k.
double leadingWingOuterPadding(HUDKind kind, double sizeScale);
// The wings of an event beside the camera housing: media keeps 19 and 15 from the edges and touches the
// housing; every other kind keeps the same outer padding on both sides and 7 × k from the housing.
NotchWingLayout wingLayout(HUDKind kind, const Rect& surface, const Rect& notch, double sizeScale);

struct LipInsets {
    double leading = 0;
    double trailing = 0;
    double bottom = lipBottomPadding;
    bool operator==(const LipInsets&) const = default;
};
// Media: the leading wing's outer padding + 1 and 10 × k; any other kind 10 × k + 6 on both sides.
LipInsets lipInsets(HUDKind kind, double sizeScale);

// The page of the open island that shows an event of this kind.
HUDPage page(HUDKind kind);

}  // namespace PeekCardPresentation
}  // namespace nimbrel
