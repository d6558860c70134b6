#pragma once

#include <functional>
#include <optional>
#include <variant>

#include <QImage>
#include <QRect>

class QPainter;

namespace nimbrel {

// One part of a view's drawing kept as an image in device pixels and copied again while nothing it shows
// has changed, so a repaint costs one blend instead of the text shaping, eliding and antialiased shapes
// behind it. The drawing is made again when its key (every value the drawing reads, which the view
// gathers), its area or the painter's pixel ratio changes. A painter that stretches, turns or stands
// between device pixels gets the drawing itself: a copy is never resampled. Over a transparent ground a
// copy is the drawing to the bit; over a coloured one, translucent layers blended in another order may
// round a level or two of 255 apart.
class PictureCacheImage {
public:
    using Paint = std::function<void(QPainter&)>;

    // The device pixels per point of a straight copy through `painter`; nothing where its transform
    // would resample one.
    static std::optional<double> copyRatio(const QPainter& painter);
    // Runs `paint` on `painter`, whose state it then finds as it was.
    static void paintDirectly(QPainter& painter, const Paint& paint);

    // Whether the kept picture covers `area` at `ratio`.
    bool covers(const QRect& area, double ratio) const;
    // Draws `paint` (in the view's coordinates) into a new picture of `area` at `ratio`.
    void make(const QRect& area, double ratio, const Paint& paint);
    void draw(QPainter& painter) const;

private:
    QImage image_;
    QRect area_;
    double ratio_ = 0;
    // The image's pixels that hold anything: only they are copied.
    QRect inked_;
};

// `Key` is equality-comparable; a view whose drawing only follows its size keeps the default.
template <typename Key = std::monostate>
class PictureCache {
public:
    using Paint = PictureCacheImage::Paint;

    // Draws what `paint` draws within `area`: the kept picture when `key`, `area` and the painter's pixel
    // ratio are those it was made with, else `paint` anew (kept for the next time when the painter allows
    // an exact copy).
    void draw(QPainter& painter, const QRect& area, const Key& key, const Paint& paint) {
        const std::optional<double> ratio = PictureCacheImage::copyRatio(painter);
        if (!ratio) {
            PictureCacheImage::paintDirectly(painter, paint);
            return;
        }
        if (key_ != key || !picture_.covers(area, *ratio)) {
            picture_.make(area, *ratio, paint);
            key_ = key;
        }
        picture_.draw(painter);
    }

private:
    PictureCacheImage picture_;
    std::optional<Key> key_;
};

}  // namespace nimbrel
