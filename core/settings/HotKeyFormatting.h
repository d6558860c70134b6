#pragma once

#include <cstdint>
#include <string>

#include "core/settings/HotKeySpec.h"

namespace nimbrel {

// The modifier bits of a HotKeySpec's mask.
namespace HotKeyModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
}  // namespace HotKeyModifier

// What a hot key is called in the settings and the menu.
namespace HotKeyFormatting {

// The key's name: "Space", "↩", "⎋", "⇥", the four arrows, or the capital letter or digit of a letter
// or digit key; any other key code is "key " and the code in decimal.
std::string keyName(std::uint32_t keyCode);
// The modifiers' symbols in the order ⌃ ⌥ ⇧ ⌘, then the key's name, without separators ("⌥Space").
std::string display(const HotKeySpec& spec);

}  // namespace HotKeyFormatting

}  // namespace nimbrel
