#pragma once

#include "app/design/ContentScale.h"
#include "core/events/HUDContent.h"

namespace nimbrel::ModuleRowLayout {

// The side of the round icon badge: 30 × s, with s the size scale kept in 0.8...1.6 (24 at 0.8 or less).
inline constexpr ScaledLength badgeSide{30};
// The space between the badge and the module view: 9 × s (7.2 at 0.8 or less).
inline constexpr ScaledLength spacing{9};
// Media and Bluetooth rows bring their own artwork and go without the badge.
bool showsBadge(const HUDContent& content);

}  // namespace nimbrel::ModuleRowLayout
