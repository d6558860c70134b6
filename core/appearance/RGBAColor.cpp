/*
 * Builds colours from two notations: hue, saturation and brightness, or six hexadecimal digits.
 * Both yield components as fractions; the hexadecimal path rejects malformed text with an empty
 * optional, while the HSB path clamps nothing and relies on its caller for saturation and
 * brightness in range.
 */
#include "core/appearance/RGBAColor.h"

#include <cmath>
#include <cstdint>

#include "core/events/WhitespaceTrimming.h"

namespace nimbrel {
namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

RGBAColor RGBAColor::fromHSB(double hue, double saturation, double brightness, double opacity) {
    // Whole turns drop out, so hue 1.0 acts as 0 and -0.25 as 0.75, giving h = 4.5.
    const double h = (hue - std::floor(hue)) * 6.0;
    // A tiny negative hue can round up to a full turn, making h exactly 6; the remainder brings it
    // back to sector 0.
    const int sector = static_cast<int>(h) % 6;
    const double fraction = h - std::floor(h);
    const double p = brightness * (1 - saturation);
    const double q = brightness * (1 - saturation * fraction);
    const double t = brightness * (1 - saturation * (1 - fraction));
    switch (sector) {
    case 0:
        return {brightness, t, p, opacity};
    case 1:
        return {q, brightness, p, opacity};
    case 2:
        return {p, brightness, t, opacity};
    case 3:
        return {p, q, brightness, opacity};
    case 4:
        return {t, p, brightness, opacity};
    default:
        return {brightness, p, q, opacity};
    }
}

std::optional<RGBAColor> RGBAColor::fromHexString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view digits = trimmingWhitespace(*text);
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    if (digits.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        const auto digit = hexDigit(c);
        if (!digit) return std::nullopt;
        // Six digits fill 24 bits, so this cannot overflow. "FF8000" ends as 0xFF8000, which
        // splits into 255, 128 and 0.
        value = value * 16 + static_cast<std::uint32_t>(*digit);
    }
    return RGBAColor{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1};
}

}  // namespace nimbrel
