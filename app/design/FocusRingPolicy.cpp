/*
 * Forgets the keyboard on a pointer press, so later focus arrivals show no ring until another key
 * is pressed.
 */
#include "app/design/FocusRingPolicy.h"

namespace nimbrel {

void FocusRingPolicy::pointerPressed() {
    keyboardInUse_ = false;
    shows_ = false;
}

void FocusRingPolicy::focusArrived(bool byPointer) {
    shows_ = keyboardInUse_ && !byPointer;
}

}  // namespace nimbrel
