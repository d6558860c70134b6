#pragma once

#include <optional>
#include <string_view>

namespace nimbrel {

// A colour in the sRGB colour space, every component in 0...1, alpha not premultiplied.
struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr RGBAColor white(double whiteLevel, double opacity = 1) {
        return {whiteLevel, whiteLevel, whiteLevel, opacity};
    }
    static constexpr RGBAColor bytes(int red, int green, int blue) {
        return {red / 255.0, green / 255.0, blue / 255.0, 1};
    }
    // Hue, saturation and brightness as in the HSB colour model, each in 0...1.
    static RGBAColor fromHSB(double hue, double saturation, double brightness, double opacity = 1);
    // A stored colour text (UTF-8): optional surrounding Unicode white space and line breaks, at most one
    // leading "#", then exactly six hexadecimal digits. Nothing for every other text (three or eight
    // digits are not expanded).
    static std::optional<RGBAColor> fromHexString(std::optional<std::string_view> text);

    constexpr RGBAColor withOpacity(double opacity) const { return {red, green, blue, opacity}; }
    // The colour `fraction` of the way from `from` to `to`, component by component.
    static constexpr RGBAColor mix(const RGBAColor& from, const RGBAColor& to, double fraction) {
        const auto between = [fraction](double a, double b) { return a + (b - a) * fraction; };
        return {between(from.red, to.red), between(from.green, to.green), between(from.blue, to.blue),
                between(from.alpha, to.alpha)};
    }

    constexpr bool operator==(const RGBAColor&) const = default;
};

}  // namespace nimbrel
