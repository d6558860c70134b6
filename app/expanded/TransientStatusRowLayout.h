#pragma once

#include "app/design/ContentScale.h"

namespace nimbrel {

class HUDEvent;

// The numbers of the transient status row.
namespace TransientStatusRowLayout {

inline constexpr ScaledLength horizontalPadding{10};
inline constexpr ScaledLength verticalPadding{7};
inline constexpr ScaledLength cornerRadius{13};
// Between the module row and the action bar.
inline constexpr ScaledLength spacing{8};
// The event's buttons follow its module row unless it has none or is a timer event, whose module
// view carries its own controls.
bool showsActionBar(const HUDEvent& event);

}  // namespace TransientStatusRowLayout
}  // namespace nimbrel
