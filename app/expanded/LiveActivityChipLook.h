#pragma once

#include "app/design/ContentScale.h"
#include "core/appearance/RGBAColor.h"

// What a live-activity chip draws, decided apart from the widget that draws it. `selection` runs from 0 (not selected)
// to 1 (selected) while the chip moves between the two.
namespace nimbrel::LiveActivityChipLook {

inline constexpr double symbolFontSize = 9.5;
inline constexpr double labelFontSize = 10;

inline constexpr ScaledLength horizontalPadding{9};
inline constexpr ScaledLength minimumHeight{25};
// Between the symbol and the text.
inline constexpr ScaledLength spacing{5};
// Between two chips of the strip.
inline constexpr ScaledLength chipSpacing{6};
// The capsule: fillQuaternary, and fillTertiary when selected.
RGBAColor fill(double selection);
// The text: textSecondary, and textPrimary when selected.
RGBAColor labelColor(double selection);

}  // namespace nimbrel::LiveActivityChipLook
