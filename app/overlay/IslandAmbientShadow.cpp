#include "app/overlay/IslandAmbientShadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <qdrawutil.h>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

namespace nimbrel::IslandAmbientShadow {
namespace {

// The blur's standard deviation; three box blurs in each direction come close to its Gaussian.
constexpr double sigma = radius / 2;
// The corner of the tile's body: the open island's bottom radius.
constexpr double corner = 36;

// The tile's stretchable border, in points.
int border() {
    return static_cast<int>(std::ceil(reach() + corner));
}

// One box blur of the alpha channel along rows (`horizontal`) or columns, `half` pixels each way.
void boxBlur(QImage& image, int half, bool horizontal) {
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    const int window = 2 * half + 1;
    std::vector<int> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> uchar& { return horizontal ? image.scanLine(l)[i] : image.scanLine(i)[l]; };
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        int sum = 0;
        for (int i = -half; i <= half; ++i)
            sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = static_cast<uchar>(sum / window);
            const int leaving = i - half;
            const int entering = i + half + 1;
            if (leaving >= 0) sum -= line[static_cast<std::size_t>(leaving)];
            if (entering < length) sum += line[static_cast<std::size_t>(entering)];
        }
    }
}

// The shadow of a body with square top corners and rounded bottom corners, `reach()` of blur around it
// and one stretchable pixel in the middle.
QPixmap tile(double pixelRatio) {
    const QString key = QStringLiteral("nimbrel-island-shadow-%1").arg(pixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    const int margin = static_cast<int>(std::lround(border() * pixelRatio));
    const int size = 2 * margin + 1;
    QImage alpha(size, size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        const double inset = reach() * pixelRatio;
        const QRectF body(inset, inset, size - 2 * inset, size - 2 * inset);
        QPainterPath path;
        path.addRoundedRect(body, corner * pixelRatio, corner * pixelRatio);
        path.addRect(body.adjusted(0, 0, 0, -body.height() / 2));
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path, Qt::black);
    }
    const double deviation = sigma * pixelRatio;
    // The width of each of three boxes whose repeated blur has this standard deviation.
    const int half = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, half, true);
        boxBlur(alpha, half, false);
    }
    QImage shadow(size, size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        painter.drawImage(0, 0, alpha);
    }
    cached = QPixmap::fromImage(shadow);
    cached.setDevicePixelRatio(pixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

}  // namespace

double reach() {
    return 3 * sigma;
}

void paint(QPainter& painter, const QRectF& island, double strength) {
    if (strength <= 0 || island.isEmpty()) return;
    const double pixelRatio = painter.device()->devicePixelRatio();
    const QPixmap shadow = tile(pixelRatio);
    const int margin = border();
    const QRect target = island.adjusted(-reach(), -reach(), reach(), reach()).translated(0, offsetY).toAlignedRect();
    // A small island (one that is opening or closing) takes narrower borders, so that they never overlap.
    const int sides = std::min(margin, target.width() / 2);
    const int ends = std::min(margin, target.height() / 2);
    painter.save();
    painter.setOpacity(painter.opacity() * opacity * std::min(strength, 1.0));
    qDrawBorderPixmap(&painter, target, QMargins(sides, ends, sides, ends), shadow,
                      QRect(QPoint(0, 0), shadow.deviceIndependentSize().toSize()),
                      QMargins(margin, margin, margin, margin));
    painter.restore();
}

}  // namespace nimbrel::IslandAmbientShadow
