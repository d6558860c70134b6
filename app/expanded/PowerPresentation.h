#pragma once

#include <optional>

#include <QString>

#include "app/design/ContentScale.h"
#include "core/appearance/RGBAColor.h"
#include "core/events/PowerContent.h"
#include "core/settings/NotificationSettings.h"

namespace nimbrel {

// What the power row shows: the percentage (or the power source without one) over the state, then the
// battery's level bar; the user can hide the percentage and the state.
struct PowerRowPresentation {
    RGBAColor tint;
    QString primaryLabel;
    QString stateLabel;
    bool showsPrimary = true;
    bool showsState = true;
    bool showsTexts = true;
    // The battery level in 0...1, when a percentage is known.
    std::optional<double> barLevel{};
    QString accessibilityValue{};

    bool operator==(const PowerRowPresentation&) const = default;
};

namespace PowerPresentation {

inline constexpr ScaledLength spacing{10};
inline constexpr ScaledLength spacerMinimum{8};
inline constexpr ScaledLength barHeight{4};
// The bar's greatest width beside the texts; alone it takes the whole row.
inline constexpr ScaledLength barMaximumWidth{62};

// `battery` is absent without a preferences model: nothing is hidden. A percentage outside 0...100 is
// shown held at the nearer end.
PowerRowPresentation row(const PowerContent& content, const std::optional<BatteryNotificationSettings>& battery);

}  // namespace PowerPresentation
}  // namespace nimbrel
