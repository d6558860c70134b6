#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/appearance/RGBAColor.h"

class QImage;

namespace nimbrel::ArtworkAccent {

// The side of the square raster the artwork is reduced to before it is sampled.
inline constexpr int rasterSide = 24;
// Red, green, blue and premultiplied alpha bytes of each raster pixel, row by row.
using Raster = std::array<std::uint8_t, rasterSide * rasterSide * 4>;

// A bright, moderately saturated colour of the artwork's dominant hue, or nothing when the artwork has
// no clear colour (greyscale, very dark or mostly transparent) or cannot be drawn.
std::optional<RGBAColor> color(const QImage& artwork);
// The same decision on an artwork already reduced to the raster.
std::optional<RGBAColor> color(const Raster& raster);

}  // namespace nimbrel::ArtworkAccent
