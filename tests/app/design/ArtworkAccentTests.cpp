/*
 * Checks how an accent colour is picked from artwork pixels: which rasters give none, and what
 * colour the others give. Small builders fill a raster with premultiplied RGBA bytes, and the
 * result is compared with the centre of a hue bin rather than with the pixel's own hue. A last
 * test enters through a QImage and expects the same answer as the raster path.
 */
#include "app/design/ArtworkAccent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QImage>

namespace nimbrel {
namespace {

using ArtworkAccent::Raster;

// A raster whose pixel i has the premultiplied bytes pixel(i).
Raster raster(const std::function<std::array<std::uint8_t, 4>(int)>& pixel) {
    Raster result{};
    for (int i = 0; i < ArtworkAccent::rasterSide * ArtworkAccent::rasterSide; ++i) {
        const auto bytes = pixel(i);
        for (int c = 0; c < 4; ++c)
            result[static_cast<std::size_t>(i * 4 + c)] = bytes[static_cast<std::size_t>(c)];
    }
    return result;
}

Raster solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return raster([=](int) { return std::array<std::uint8_t, 4>{r, g, b, a}; });
}

// `count` pure red pixels on a mid-grey background.
Raster logo(int count) {
    return raster([=](int i) {
        return i < count ? std::array<std::uint8_t, 4>{255, 0, 0, 255}
                         : std::array<std::uint8_t, 4>{128, 128, 128, 255};
    });
}

// ASSERT_TRUE returns from this helper alone, so an empty result is never dereferenced, but the
// calling test goes on to its next check.
void expectColor(const std::optional<RGBAColor>& actual, const RGBAColor& expected) {
    ASSERT_TRUE(actual);
    EXPECT_NEAR(actual->red, expected.red, 1e-9);
    EXPECT_NEAR(actual->green, expected.green, 1e-9);
    EXPECT_NEAR(actual->blue, expected.blue, 1e-9);
    EXPECT_EQ(actual->alpha, 1);
}

// Pure red has hue 0 and falls in the first of 24 bins, whose centre is 0.5 / 24, about 0.0208 or
// 7.5°. The saturation of 1 comes out as 0.5.
const RGBAColor redAccent = RGBAColor::fromHSB(0.5 / 24, 0.5, 0.97);

TEST(ArtworkAccentTest, ArtworkWithoutClearColourHasNoAccent) {
    struct Case {
        std::string name;
        Raster raster;
    };
    // The bytes 127, 0, 0, 127 are full red once divided by their alpha, so that row fails on its
    // alpha alone. Alpha 128 is accepted in the next test.
    const Case cases[] = {
        {"transparent", solid(0, 0, 0, 0)},
        {"grey", solid(128, 128, 128)},
        {"black", solid(0, 0, 0)},
        {"white", solid(255, 255, 255)},
        {"red at alpha 127 is skipped", solid(127, 0, 0, 127)},
        {"logo at or under 4 % weight", logo(57)},  // 57 × 0.4 = 22.8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArtworkAccent::color(c.raster), std::nullopt) << c.name;
    }
}

TEST(ArtworkAccentTest, SolidRedGivesItsBinCentreHueAtCappedSaturation) {
    expectColor(ArtworkAccent::color(solid(255, 0, 0)), redAccent);
    expectColor(ArtworkAccent::color(solid(128, 0, 0, 128)), redAccent);  // premultiplication undone
    expectColor(ArtworkAccent::color(logo(58)), redAccent);               // 58 × 0.4 = 23.2
}

// Green has hue 1/3, which is bin 8 of 24, so red's bin 0 wins the tie.
TEST(ArtworkAccentTest, EqualBinsGoToTheLowerOne) {
    const Raster redAndGreen = raster([](int i) {
        return i % 2 == 0 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 255, 0, 255};
    });
    expectColor(ArtworkAccent::color(redAndGreen), redAccent);
}

TEST(ArtworkAccentTest, ImagesAreReducedToTheRasterFirst) {
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    expectColor(ArtworkAccent::color(image), redAccent);
    EXPECT_EQ(ArtworkAccent::color(QImage()), std::nullopt);
}

}  // namespace
}  // namespace nimbrel
