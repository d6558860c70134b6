/*
 * Writes a double in fixed notation, never with an exponent.
 */
#include "core/events/DecimalText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace nimbrel {

std::string shortestDecimalText(double value) {
    // Even the longest fixed text of a double, a tiny subnormal, stays below 350 characters.
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // Infinity and NaN get no ".0".
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace nimbrel
