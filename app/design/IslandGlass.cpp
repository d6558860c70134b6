/*
 * Decides how a glass surface looks from its role, tint and appearance, then draws the fallback
 * form. paintSurface() is the full path: it takes a snapshot of the appearance model, has
 * fallbackLook() choose fill and border, and passes the result to paint(). The look functions
 * touch neither painter nor model, so the same input gives the same look. Because the snapshot is
 * taken per draw, a surface also needs observeAppearance() to learn when to repaint.
 */
#include "app/design/IslandGlass.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"

namespace nimbrel::IslandGlass {

bool nativeGlassAvailable(const std::optional<OperatingSystemVersion>& version, bool reduceTransparency) {
    // The version is tested for presence first, since it is dereferenced next. Version 26.0.0
    // itself already qualifies.
    return version && *version >= nativeGlassVersion && !reduceTransparency;
}

NativeGlassLook nativeLook(IslandGlassRole role, const std::optional<RGBAColor>& tint, bool interactive,
                           const IslandGlassAppearance& appearance) {
    NativeGlassLook look;
    // Only a control without a caller's tint stays untinted; a tinted control gets the accent at
    // 0.14, a drop target at 0.2.
    if (tint || role != IslandGlassRole::control) {
        look.tint = appearance.accent.withOpacity(role == IslandGlassRole::dropTarget ? 0.2 : 0.14);
    }
    look.interactive = interactive;
    if (appearance.contrastWanted) look.border = StrokeStyle{DesignTokens::contrastStroke, 1.0};
    return look;
}

FallbackGlassLook fallbackLook(IslandGlassRole role, const std::optional<RGBAColor>& tint,
                               const IslandGlassAppearance& appearance) {
    FallbackGlassLook look;
    if (appearance.reduceTransparency) {
        // Under Reduce Transparency the role alone picks the fill: tint and accent are ignored,
        // and a drop target looks like a control.
        look.fill = RGBAColor::white(role == IslandGlassRole::prominent ? 0.16 : 0.11);
    } else {
        switch (role) {
        case IslandGlassRole::control:
            look.fill = DesignTokens::fillQuaternary;
            break;
        case IslandGlassRole::prominent:
            // Here, unlike in the native look, the caller's tint colour is really used, and the
            // accent only stands in without one.
            look.fill = tint.value_or(appearance.accent).withOpacity(0.22);
            break;
        case IslandGlassRole::dropTarget:
            look.fill = tint.value_or(appearance.accent).withOpacity(0.14);
            break;
        }
    }
    look.border = appearance.contrastWanted ? StrokeStyle{DesignTokens::contrastStroke, 1.0}
                                            : StrokeStyle{DesignTokens::artworkStroke, 0.5};
    return look;
}

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const FallbackGlassLook& look) {
    // Limits the radius to half the shorter side: a 40 × 20 surface asked for 30 gets 10. Fill and
    // border both start from this limited value, so their corners match.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath shape;
    ContinuousRoundedRect::add(shape, rect, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(shape, toQColor(look.fill));
    strokeInnerBorder(painter, rect, radius, look.border);
    painter.restore();
}

IslandGlassAppearance appearanceFrom(const AppearanceModel& appearance) {
    // The order must follow the struct's fields; the first two are both bool, so swapping them
    // would still compile.
    return {appearance.reduceTransparency().value(), appearance.contrastWanted().value(),
            appearance.accentColor().value()};
}

std::vector<Subscription> observeAppearance(const AppearanceModel& appearance, const std::function<void()>& changed) {
    // Each observer holds its own copy of the callback, so the caller's function object need not
    // outlive this call. The caller must keep the returned vector.
    std::vector<Subscription> observations;
    observations.push_back(appearance.reduceTransparency().addObserver([changed](bool) { changed(); }));
    observations.push_back(appearance.contrastWanted().addObserver([changed](bool) { changed(); }));
    observations.push_back(appearance.accentColor().addObserver([changed](const RGBAColor&) { changed(); }));
    return observations;
}

void paintSurface(QPainter& painter, const QRectF& rect, double cornerRadius, IslandGlassRole role,
                  const std::optional<RGBAColor>& tint, const AppearanceModel& appearance) {
    paint(painter, rect, cornerRadius, fallbackLook(role, tint, appearanceFrom(appearance)));
}

}  // namespace nimbrel::IslandGlass
