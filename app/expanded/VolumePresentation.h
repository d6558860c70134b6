#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/design/ContentScale.h"
#include "app/expanded/ModuleElementView.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/HUDActionKind.h"
#include "core/events/VolumeContent.h"
#include "core/settings/NotificationSettings.h"

namespace nimbrel {

// What the volume row shows: the device, then either a word (muted, or no level) or the level bar with
// the percentage after it when the user wants it.
struct VolumeRowPresentation {
    std::optional<QString> deviceName{};
    // "Muted" or "Volume changed" in place of the bar.
    std::optional<QString> primaryLabel{};
    // The bar's level in 0...1, when the bar shows.
    std::optional<double> barLevel{};
    RGBAColor barTint{};
    std::optional<QString> percentage{};
    QString accessibilityValue{};
    // A level exists, so the adjust gestures can move it.
    bool isAdjustable = false;

    bool operator==(const VolumeRowPresentation&) const = default;
};

namespace VolumePresentation {

inline constexpr ScaledLength spacing{10};
inline constexpr ScaledLength barMinimumWidth{44};
inline constexpr double barHeight = 4;
// One adjust gesture moves the level by a sixteenth.
inline constexpr double adjustmentStep = 0.0625;

// The level as a whole percentage, halves rounded away from zero, kept in 0...100 ("13%" for 0.125).
QString percentLabel(double level);
// The content's level when it is a number; NaN and infinities count as no level.
std::optional<double> level(const VolumeContent& content);
// `sound` is absent without a preferences model: the bar is then white, no percentage, the device shown.
VolumeRowPresentation row(const VolumeContent& content, const std::optional<SoundNotificationSettings>& sound,
                          const RGBAColor& accent);
// The widest the device name may be beside the bar, given the width the two share (the row less the
// percentage and the spacing): the name yields first, taking at most half of it and never the bar's
// least width, so a long name is cut before the bar is squeezed. Negative or NaN widths count as 0.
double deviceNameWidthLimit(double sharedWidth, double barMinimumWidth);
// The level one adjust gesture asks for; nothing without a level.
std::optional<double> adjustedLevel(const VolumeContent& content, AdjustDirection direction);

}  // namespace VolumePresentation

// Asks to unmute at most once in each muted period before a level change from the view.
struct VolumeLevelInteraction {
    bool unmuteRequested = false;

    // The actions that set `level` (kept in 0...1) given whether the device is muted: toggling mute
    // first when the view has not yet asked in this muted period. A level that is not a number gives
    // none and changes nothing.
    std::vector<HUDActionKind> actions(double level, bool isMuted);
};

}  // namespace nimbrel
