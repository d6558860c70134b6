#pragma once

namespace nimbrel {

// The lock media card as assistive technologies see it: its painted transport slots are its children,
// each read with its label (and shuffle with its value), the four buttons pressable as a click presses
// them, the output a static text. Empty slots are left out. Installed once, before the first card is
// asked about. Main thread only.
namespace LockMediaCardAccessible {
void install();
}

}  // namespace nimbrel
