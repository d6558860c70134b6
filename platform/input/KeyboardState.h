#pragma once

namespace nimbrel::KeyboardState {

// Whether an Alt key is held right now, asked of the X server. Without X11 (offscreen, Wayland, no
// display) no key counts as held. Needs a QGuiApplication.
bool isAltHeld();

}  // namespace nimbrel::KeyboardState
