#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace nimbrel {

// The X11 key symbol of the key that a HotKeyCombination's key code names (the space bar, Return, Escape, Tab,
// the arrows, the letters and the digits); nothing for any other key.
std::optional<std::uint32_t> x11KeySymbol(std::uint32_t keyCode);

// The key of the server's keyboard that types `symbol` without a level modifier (its first symbol);
// nothing when no key does or the server does not answer.
std::optional<std::uint8_t> x11KeycodeOf(xcb_connection_t* connection, std::uint32_t symbol);

}  // namespace nimbrel
