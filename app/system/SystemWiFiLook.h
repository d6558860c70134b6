#pragma once

#include "core/appearance/RGBAColor.h"

namespace nimbrel::SystemWiFiLook {

// The system blue of the Wi-Fi glyph and switch while Wi-Fi is on; its disc behind the glyph is this
// blue at 0.18 opacity.
inline constexpr RGBAColor blue = RGBAColor::bytes(10, 132, 255);
inline constexpr double discOpacity = 0.18;

}  // namespace nimbrel::SystemWiFiLook
