#pragma once

#include <optional>

#include "app/design/ResolvedMotionBehavior.h"
#include "core/display/HUDFrames.h"
#include "core/display/Rect.h"
#include "core/events/HUDKind.h"
#include "core/events/HUDMode.h"
#include "core/settings/SettingsEnumerations.h"

namespace nimbrel {

// What the compact island reads to decide whether it shows anything by itself.
struct CompactSignalInputs {
    IdleContent idleContent = IdleContent::nothing;
    bool timerIsRunning = false;
    bool mediaIsPresent = false;
    bool mediaIsSuppressedBySourceApp = false;
};

// Everything the island surface's shape and visibility depend on, read from the store, the panel's
// layout model and the appearance at each change.
struct HUDSurfaceInputs {
    HUDMode::Kind mode = HUDMode::Kind::hidden;
    HUDFrames frames{};
    // The kind of the active event, when there is one.
    std::optional<HUDKind> activeKind{};
    // Whether the active event's lip text is present and not empty.
    bool activeEventHasLipText = false;
    double expandedContentHeight = 0;
    bool expandOnHover = false;
    bool pointerHovering = false;
    bool compactHasSignal = false;
    bool hoverPulse = false;
    ResolvedMotionBehavior motion = ResolvedMotionBehavior::full;
};

// The island as the surface draws it, in the panel's top-left coordinates (y down).
struct HUDSurfaceShape {
    // The rectangle the island's content stands in; its top is the panel's top edge.
    Rect surface{};
    double islandHeight = 0;
    double cornerRadius = 0;
    double topCornerRadius = 0;
    double topFillet = 0;
    double peekLipHeight = 0;

    bool operator==(const HUDSurfaceShape&) const = default;
};

// What the island holds: the compact ribbon, the peek card, the expanded view, or nothing.
enum class IslandContent { nothing, ribbon, peekCard, expandedView };

// The island surface's decisions: the island's shape for each mode, whether the collapsed island is
// visible and how large it is drawn, the peek's narrowed width and lip, and the upward swipe that
// collapses an open island. Plain functions over plain inputs.
namespace HUDSurfacePresentation {

inline constexpr double lipHeight = 26;
inline constexpr double pulseScale = 1.07;
inline constexpr double invisibleScale = 0.96;
inline constexpr double collapseSwipeDistance = 24;

bool compactHasSignal(const CompactSignalInputs& inputs);
// The content of a mode; open modes share one expanded view, so expanded and pinned swap nothing.
IslandContent content(HUDMode::Kind mode);
// How much wider than the compact island a peek of this kind is beside a camera housing.
double peekWidening(HUDKind kind);
// The top fillet that goes with a corner radius: min(17, max(3, 0.47 × radius)).
double topFillet(double cornerRadius);

bool hoverAcknowledges(const HUDSurfaceInputs& inputs);
bool isIslandVisible(const HUDSurfaceInputs& inputs);
double islandScale(const HUDSurfaceInputs& inputs);
HUDSurfaceShape shape(const HUDSurfaceInputs& inputs);

// The peek as published into the layout model: the lip height and the narrowed width (none when the
// peek takes the whole peek frame).
struct PeekGeometry {
    double lipHeight = 0;
    std::optional<double> widthOverride{};
    bool operator==(const PeekGeometry&) const = default;
};
PeekGeometry peekGeometry(const HUDSurfaceInputs& inputs);

// Whether a drag that ended with this translation (y down) collapses the island in this mode.
bool collapsesOnSwipe(HUDMode::Kind mode, double translationX, double translationY);

}  // namespace HUDSurfacePresentation
}  // namespace nimbrel
