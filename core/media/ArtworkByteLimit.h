#pragma once

#include <cstddef>

namespace nimbrel {

// The most bytes of encoded cover art the program takes in, from the network or from a player's file.
inline constexpr std::size_t maximumArtworkByteCount = 5'000'000;

}  // namespace nimbrel
