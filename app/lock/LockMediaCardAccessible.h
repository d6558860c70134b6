#pragma once

namespace nimbrel {

class LockMediaCardView;

// The lock media card as assistive technologies see it: a group whose painted transport slots are its
// children, after its child widgets, each read with its label (and shuffle with its value), the four
// buttons pressable as a click presses them, the output a static text. Empty slots are left out.
// Described once, before the card is first asked about. Main thread only.
namespace LockMediaCardAccessible {
void describe(LockMediaCardView& card);
}

}  // namespace nimbrel
