/*
 * Renders a piece of drawing into an image and copies it back pixel for pixel. PictureCache::draw
 * first asks copyRatio whether an exact copy is possible, then uses covers to decide if make must
 * run, and finally calls draw. make also records which pixels hold ink, so that draw skips the
 * transparent margins.
 */
#include "app/design/PictureCache.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

namespace nimbrel {
namespace {

// Device pixels this close to whole ones are whole: the transforms widgets are drawn through are sums of
// whole points times the ratio.
constexpr double wholePixelTolerance = 1e-6;

bool isWhole(double value) {
    return std::abs(value - std::round(value)) < wholePixelTolerance;
}

// Reads pixels as QRgb, so the image must have 32 bits per pixel, as those from make do.
bool clearRow(const QImage& image, int y, int left, int right) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    return std::all_of(line + left, line + right, [](QRgb pixel) { return qAlpha(pixel) == 0; });
}

bool clearColumn(const QImage& image, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        if (qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) != 0) return false;
    }
    return true;
}

// The smallest rectangle of a premultiplied image outside which every pixel is transparent.
QRect inkedPixels(const QImage& image) {
    // Rows are trimmed first, which shortens the column scans. In a fully transparent image top
    // meets bottom, each column then counts as clear, and the result is empty.
    int top = 0;
    int bottom = image.height();
    int left = 0;
    int right = image.width();
    while (top < bottom && clearRow(image, top, left, right))
        ++top;
    while (bottom > top && clearRow(image, bottom - 1, left, right))
        --bottom;
    while (left < right && clearColumn(image, left, top, bottom))
        ++left;
    while (right > left && clearColumn(image, right - 1, top, bottom))
        --right;
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

std::optional<double> PictureCacheImage::copyRatio(const QPainter& painter) {
    const QTransform transform = painter.deviceTransform();
    const double ratio = transform.m11();
    // Types above TxScale turn, shear or project. Mirrored or unequal scales are refused too,
    // since one positive ratio must serve both axes.
    if (transform.type() > QTransform::TxScale || ratio <= 0 || transform.m22() != ratio) return std::nullopt;
    if (!isWhole(transform.dx()) || !isWhole(transform.dy())) return std::nullopt;
    return ratio;
}

void PictureCacheImage::paintDirectly(QPainter& painter, const Paint& paint) {
    painter.save();
    paint(painter);
    painter.restore();
}

bool PictureCacheImage::covers(const QRect& area, double ratio) const {
    return !image_.isNull() && area == area_ && ratio == ratio_;
}

void PictureCacheImage::make(const QRect& area, double ratio, const Paint& paint) {
    area_ = area;
    ratio_ = ratio;
    // Rounded up so a partial last pixel is kept: 101 points at 1.5 need 152 pixels.
    const QSize pixels(static_cast<int>(std::ceil(area.width() * ratio)),
                       static_cast<int>(std::ceil(area.height() * ratio)));
    if (pixels.isEmpty()) {
        // A null image never counts as covering, so an empty area leaves no stale picture to draw.
        image_ = QImage();
        return;
    }
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    {
        QPainter painter(&image_);
        // Moves the area's corner to the image's origin, letting paint keep the view's
        // coordinates.
        painter.translate(-area.topLeft());
        paint(painter);
    }
    inked_ = inkedPixels(image_);
}

void PictureCacheImage::draw(QPainter& painter) const {
    if (image_.isNull() || inked_.isEmpty()) return;
    const QRectF source(inked_);
    // The source is in pixels, the target in points: an area at (10, 20) with ratio 2 and ink from
    // pixel (6, 4) is drawn at (13, 22).
    painter.drawImage(QRectF(QPointF(area_.topLeft()) + source.topLeft() / ratio_, source.size() / ratio_), image_,
                      source);
}

}  // namespace nimbrel
