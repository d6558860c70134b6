#pragma once

namespace nimbrel {

// Whether the focused control shows its focus ring: where the focus arrived while the person was using
// the keyboard (by Tab, or moved on by the program after a key, as when the control pressed gives way to
// another), never where a press of the pointer put it; a press of the pointer anywhere takes the ring
// away until the focus next arrives after a key.
class FocusRingPolicy {
public:
    void keyPressed() { keyboardInUse_ = true; }
    void pointerPressed();
    void focusArrived(bool byPointer);
    bool showsRing() const { return shows_; }

private:
    bool keyboardInUse_ = false;
    bool shows_ = false;
};

}  // namespace nimbrel
