#pragma once

#include <Qt>

#include "app/settings/HotkeyRecorderModel.h"

namespace nimbrel {

// A Qt key press as the hot-key recorder sees it. Alt and the Super (Meta) key are the HotKeyModifier
// bits of those names, as the desktop's key grab reads them; keypad and lock states are ignored. Keys are
// named by their unshifted key on a US layout; keys without a code in a HotKeyCombination's table give no
// key code.
HotKeyPress hotKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);
// Shift, Control, Alt, Super and the lock keys: pressed alone they make no combination.
bool isModifierKey(int qtKey);

}  // namespace nimbrel
