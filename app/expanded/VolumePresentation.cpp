/*
 * Turns a volume event, the sound settings and the accent colour into what the row shows, and
 * requested levels into actions. row() and adjustedLevel() both read the event through level(), so
 * they agree on when a level is missing. Only VolumeLevelInteraction keeps state between calls:
 * whether an unmute was already requested.
 */
#include "app/expanded/VolumePresentation.h"

#include <algorithm>
#include <cmath>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/HUDBarLook.h"

namespace nimbrel {

QString VolumePresentation::percentLabel(double level) {
    return QString::number(std::lround(HUDBarLook::level(level) * 100)) + u'%';
}

std::optional<double> VolumePresentation::level(const VolumeContent& content) {
    if (content.level && std::isfinite(*content.level)) return content.level;
    return std::nullopt;
}

VolumeRowPresentation VolumePresentation::row(const VolumeContent& content,
                                              const std::optional<SoundNotificationSettings>& sound,
                                              const RGBAColor& accent) {
    const std::optional<double> shown = level(content);
    VolumeRowPresentation row{
        .barTint = sound && sound->barStyle == HUDBarStyle::accent ? accent : DesignTokens::textPrimary,
        .isAdjustable = shown.has_value(),
    };
    if (!sound || (!sound->hideLabel && sound->showDevice)) row.deviceName = QString::fromStdString(content.deviceName);
    // Muting is tested before the level, so a muted device with a level of 0.4 shows the word and
    // no bar, yet stays adjustable.
    if (content.isMuted) {
        row.primaryLabel = NimbrelLocalization::text("Muted");
        row.accessibilityValue = *row.primaryLabel;
    } else if (shown) {
        row.barLevel = HUDBarLook::level(*shown);
        row.accessibilityValue = percentLabel(*shown);
        if (sound && sound->showPercentage) row.percentage = row.accessibilityValue;
    } else {
        row.primaryLabel = NimbrelLocalization::text("Volume changed");
        row.accessibilityValue = NimbrelLocalization::text("Level unavailable");
    }
    return row;
}

// A shared width of 200 with a bar minimum of 44 gives min(100, 156) = 100; 60 gives min(30, 16) =
// 16; 30 would give -14 and becomes 0. The comparisons with 0 are false for NaN, which turns it
// into 0.
double VolumePresentation::deviceNameWidthLimit(double sharedWidth, double barMinimumWidth) {
    const double shared = sharedWidth > 0 ? sharedWidth : 0;
    const double bar = barMinimumWidth > 0 ? barMinimumWidth : 0;
    return std::max(0.0, std::min(shared / 2, shared - bar));
}

std::optional<double> VolumePresentation::adjustedLevel(const VolumeContent& content, AdjustDirection direction) {
    const std::optional<double> shown = level(content);
    if (!shown) return std::nullopt;
    const double step = direction == AdjustDirection::increment ? adjustmentStep : -adjustmentStep;
    // The ends hold: 0.97 + 0.0625 gives 1, and 0.03 - 0.0625 gives 0.
    return std::clamp(*shown + step, 0.0, 1.0);
}

std::vector<HUDActionKind> VolumeLevelInteraction::actions(double level, bool isMuted) {
    if (!std::isfinite(level)) return {};
    std::vector<HUDActionKind> kinds;
    // The mute action is a toggle, so a second one in the same muted period could mute the device
    // again. While muted, the first call gives the toggle and the set, the next only the set; a
    // call with the device unmuted rearms the request.
    if (!isMuted) {
        unmuteRequested = false;
    } else if (!unmuteRequested) {
        unmuteRequested = true;
        kinds.push_back(HUDActionKind::volumeToggleMute());
    }
    kinds.push_back(HUDActionKind::volumeSet(std::clamp(level, 0.0, 1.0)));
    return kinds;
}

}  // namespace nimbrel
