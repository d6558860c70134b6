/*
 * Computes the peek card's panel-local rectangles, its wing and lip insets and the page a click
 * opens, all from the arguments alone. Media is the special case: its wing paddings are fixed,
 * while those of other kinds grow with the size scale. The lip's insets are derived from the same
 * outer paddings as the wings.
 */
#include "app/overlay/PeekCardPresentation.h"

#include "app/design/ContentScale.h"
#include "core/display/WindowFrameCalculator.h"

namespace nimbrel::PeekCardPresentation {
namespace {

constexpr ScaledLength outerPadding{10};
constexpr ScaledLength cameraPadding{7};
constexpr double mediaLeadingOuterPadding = 19;
constexpr double mediaTrailingOuterPadding = 15;
constexpr double textLipExtraInset = 6;

}  // namespace

Rect surfaceRect(const HUDFrames& frames, const std::optional<Rect>& surfaceLocal) {
    if (surfaceLocal) return *surfaceLocal;
    return WindowFrameCalculator::topLeftLocalRect(frames.peek, frames.panel);
}

std::optional<Rect> notchRect(const HUDFrames& frames) {
    const std::optional<Rect>& housing = frames.obstruction.cameraHousing();
    if (!housing) return std::nullopt;
    return WindowFrameCalculator::topLeftLocalRect(*housing, frames.panel);
}

double leadingWingOuterPadding(HUDKind kind, double sizeScale) {
    return kind == HUDKind::media ? mediaLeadingOuterPadding : outerPadding.at(sizeScale);
}

NotchWingLayout wingLayout(HUDKind kind, const Rect& surface, const Rect& notch, double sizeScale) {
    const double leadingOuter = leadingWingOuterPadding(kind, sizeScale);
    if (kind == HUDKind::media) {
        // The two zeros are the paddings beside the camera, so media content reaches right up to
        // the housing.
        return {surface, notch, leadingOuter, mediaTrailingOuterPadding, 0, 0};
    }
    const double camera = cameraPadding.at(sizeScale);
    return {surface, notch, leadingOuter, leadingOuter, camera, camera};
}

LipInsets lipInsets(HUDKind kind, double sizeScale) {
    if (kind == HUDKind::media) {
        // Leading is 19 + 1 = 20 at every scale; trailing follows the scale and is 12 at 1.2.
        return {.leading = leadingWingOuterPadding(kind, sizeScale) + 1, .trailing = outerPadding.at(sizeScale)};
    }
    // At a scale of 1.2 each side is 12 + 6 = 18; the extra 6 does not scale.
    const double side = outerPadding.at(sizeScale) + textLipExtraInset;
    return {.leading = side, .trailing = side};
}

HUDPage page(HUDKind kind) {
    switch (kind) {
    case HUDKind::volume:
    case HUDKind::power:
    case HUDKind::connectivity:
    case HUDKind::timer:
    case HUDKind::focus:
    case HUDKind::audioActivity:
        return HUDPage::system;
    case HUDKind::reminder:
    case HUDKind::calendar:
    case HUDKind::tasks:
        return HUDPage::today;
    case HUDKind::media:
    case HUDKind::appMessage:
        // These kinds share the final return with values outside the enumeration. Without a
        // default label, a compiler that checks switches can point here when a kind is added.
        break;
    }
    return HUDPage::now;
}

}  // namespace nimbrel::PeekCardPresentation
