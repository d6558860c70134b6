#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/HotKeyCombination.h"

namespace nimbrel {

// The modifier bits of a HotKeyCombination's mask.
namespace HotKeyModifier {
inline constexpr std::uint32_t super = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t alt = 0x800;
inline constexpr std::uint32_t control = 0x1000;
}  // namespace HotKeyModifier

// What a hot key is called in the settings, the menu and the log, as Linux desktops write keys.
namespace HotKeyFormatting {

// The key's name, as Qt's portable key names have it: "Space", "Return", "Esc", "Tab", "Up", "Down",
// "Left", "Right", or the capital letter or digit of a letter or digit key; none for another key code.
std::optional<std::string_view> knownKeyName(std::uint32_t keyCode);
// The known name, else "key " and the code in decimal.
std::string keyName(std::uint32_t keyCode);
// The modifiers in the order Ctrl, Alt, Shift, Super, then the key's
// name, joined by "+" ("Ctrl+Alt+N").
std::string display(const HotKeyCombination& combination);
// The display of a combination whose key has a known name, as the tray menu and the welcome window name
// the hot key; none for a key known only by its code.
std::optional<std::string> shownName(const HotKeyCombination& combination);

}  // namespace HotKeyFormatting

}  // namespace nimbrel
