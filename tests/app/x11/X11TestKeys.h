#pragma once

#include <cstdint>

// The X key symbols the X11 tests type through the XTest extension.
namespace nimbrel::x11_keys {

constexpr std::uint32_t controlKey = 0xffe3;  // Control_L
constexpr std::uint32_t shiftKey = 0xffe1;    // Shift_L
constexpr std::uint32_t altKey = 0xffe9;      // Alt_L
constexpr std::uint32_t superKey = 0xffeb;    // Super_L
constexpr std::uint32_t capsLockKey = 0xffe5;
constexpr std::uint32_t spaceKey = 0x20;
constexpr std::uint32_t tabKey = 0xff09;
constexpr std::uint32_t returnKey = 0xff0d;
constexpr std::uint32_t keypadEnterKey = 0xff8d;
constexpr std::uint32_t escapeKey = 0xff1b;
constexpr std::uint32_t leftKey = 0xff51;
constexpr std::uint32_t rightKey = 0xff53;
constexpr std::uint32_t downKey = 0xff54;
constexpr std::uint32_t pageUpKey = 0xff55;
constexpr std::uint32_t pageDownKey = 0xff56;
constexpr std::uint32_t f12Key = 0xffc9;
constexpr std::uint32_t letterKKey = 0x6b;

}  // namespace nimbrel::x11_keys
