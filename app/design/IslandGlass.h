#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/design/StrokeStyle.h"
#include "core/appearance/OperatingSystemVersion.h"
#include "core/appearance/RGBAColor.h"
#include "core/concurrency/Subscription.h"

class QPainter;
class QRectF;

namespace nimbrel {

class AppearanceModel;

// What a small surface on the island is for.
enum class IslandGlassRole {
    control,     // an ordinary surface (a tab, a chip)
    prominent,   // a selected or emphasised surface
    dropTarget,  // a surface that currently accepts a drop
};

// What a glass surface needs to know of the appearance.
struct IslandGlassAppearance {
    bool reduceTransparency = false;
    bool contrastWanted = false;
    RGBAColor accent;
};

// The system's native glass as a surface asks for it.
struct NativeGlassLook {
    std::optional<RGBAColor> tint;  // the accent at a role-dependent opacity
    bool interactive = false;
    std::optional<StrokeStyle> border;  // only when contrast is wanted
};

// The drawn surface used wherever native glass is not available.
struct FallbackGlassLook {
    RGBAColor fill;
    StrokeStyle border;  // an inner border, always present

    bool operator==(const FallbackGlassLook&) const = default;
};

namespace IslandGlass {

// The first system version that offers native glass.
inline constexpr OperatingSystemVersion nativeGlassVersion{26, 0, 0};

// Native glass is used from that version on while Reduce Transparency is off; never without a system
// version (a Linux desktop). No system this program runs on draws it, so views paint the fallback
// whatever this says.
bool nativeGlassAvailable(const std::optional<OperatingSystemVersion>& version, bool reduceTransparency);
// The caller's tint only asks for the accent; its own colour is not used by native glass.
NativeGlassLook nativeLook(IslandGlassRole role, const std::optional<RGBAColor>& tint, bool interactive,
                           const IslandGlassAppearance& appearance);
FallbackGlassLook fallbackLook(IslandGlassRole role, const std::optional<RGBAColor>& tint,
                               const IslandGlassAppearance& appearance);
// Fills a continuous rounded rectangle and draws the border inside its edge.
void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const FallbackGlassLook& look);
// What the surfaces read of the appearance model, taken each time they draw.
IslandGlassAppearance appearanceFrom(const AppearanceModel& appearance);
// Calls `changed` after each change of what appearanceFrom reads, while the subscriptions live: a surface
// asks for its repaint there.
[[nodiscard]] std::vector<Subscription> observeAppearance(const AppearanceModel& appearance,
                                                          const std::function<void()>& changed);
// Draws a glass surface for `role` as the appearance asks now. There is no native glass to draw on this
// platform, so the drawn fallback is always what appears.
void paintSurface(QPainter& painter, const QRectF& rect, double cornerRadius, IslandGlassRole role,
                  const std::optional<RGBAColor>& tint, const AppearanceModel& appearance);

}  // namespace IslandGlass
}  // namespace nimbrel
