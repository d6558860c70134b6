/*
 * Picks an accent colour from a picture with a weighted hue histogram. The image overload shrinks
 * the picture to a small raster, and the raster overload sorts its coloured pixels into hue bins,
 * finds the strongest neighbourhood and averages its hue. Saturation is damped and brightness is
 * fixed.
 */
#include "app/design/ArtworkAccent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <QImage>
#include <QPainter>

namespace nimbrel::ArtworkAccent {
namespace {

constexpr int binCount = 24;
constexpr int pixelCount = rasterSide * rasterSide;
// 4 % of the raster's pixels at full weight.
constexpr double minimumTotalWeight = 23.04;

// Hue is a circle: bin -1 becomes 23 and bin 24 becomes 0.
int wrap(int bin) {
    return (bin + binCount) % binCount;
}

}  // namespace

std::optional<RGBAColor> color(const QImage& artwork) {
    if (artwork.isNull()) return std::nullopt;
    QImage canvas(rasterSide, rasterSide, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull()) return std::nullopt;
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRectF(0, 0, rasterSide, rasterSide), artwork);
    }
    Raster raster;
    for (int row = 0; row < rasterSide; ++row) {
        std::memcpy(raster.data() + row * rasterSide * 4, canvas.constScanLine(row), rasterSide * 4);
    }
    return color(raster);
}

std::optional<RGBAColor> color(const Raster& raster) {
    std::array<double, binCount> weight{};
    std::array<double, binCount> saturationWeight{};
    double total = 0;
    for (int pixel = 0; pixel < pixelCount; ++pixel) {
        const std::uint8_t* bytes = raster.data() + pixel * 4;
        const double a = bytes[3] / 255.0;
        if (!(a > 0.5)) continue;
        // Undoes the premultiplication: a byte of 100 at alpha 200 gives 0.5.
        const double r = bytes[0] / 255.0 / a;
        const double g = bytes[1] / 255.0 / a;
        const double b = bytes[2] / 255.0 / a;
        const double v = std::max({r, g, b});
        if (!(v > 0)) continue;
        const double m = std::min({r, g, b});
        const double d = v - m;
        const double s = d / v;
        // A positive d also keeps the hue divisions below from dividing by zero.
        if (!(d > 0 && v > 0.18 && s > 0.18)) continue;
        double h;
        if (v == r)
            h = (g - b) / d;
        else if (v == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
        if (h < 0) h += 1;
        // Mid brightness counts most: 1 at v = 0.5, falling to 0.4 at v = 1.
        const double w = 1 - 0.6 * std::abs(2 * v - 1);
        // Adding 1 to a tiny negative hue can round to exactly 1, which would give bin 24.
        const int bin = std::min(static_cast<int>(h * binCount), binCount - 1);
        weight[bin] += w * s;
        saturationWeight[bin] += w * s * s;
        total += w * s;
    }
    if (!(total > minimumTotalWeight)) return std::nullopt;

    int best = 0;
    double bestScore = -1;
    for (int k = 0; k < binCount; ++k) {
        // Half of each neighbour counts, so a hue that straddles two bins is not beaten for being
        // split.
        const double score = weight[k] + 0.5 * weight[wrap(k - 1)] + 0.5 * weight[wrap(k + 1)];
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    double x = 0, y = 0;
    for (int j = best - 1; j <= best + 1; ++j) {
        // Bin centres are averaged as vectors, so bins 23 and 0 meet near red instead of at the
        // opposite hue.
        const double angle = 2 * std::numbers::pi * (j + 0.5) / binCount;
        x += weight[wrap(j)] * std::cos(angle);
        y += weight[wrap(j)] * std::sin(angle);
    }
    double hue = std::atan2(y, x) / (2 * std::numbers::pi);
    if (hue < 0) hue += 1;
    // The best bin can be empty between equal neighbours 23 and 1; the saturation is then the
    // lower bound, 0.28.
    const double meanSaturation = saturationWeight[best] /
                                  std::max(weight[best], std::numeric_limits<double>::epsilon());
    const double saturation = std::clamp(meanSaturation * 0.65, 0.28, 0.5);
    return RGBAColor::fromHSB(hue, saturation, 0.97);
}

}  // namespace nimbrel::ArtworkAccent
