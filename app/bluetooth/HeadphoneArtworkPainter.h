#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include "app/bluetooth/HeadphoneArtworkLook.h"

class QPainter;

namespace nimbrel::HeadphoneArtworkPainter {

// Draws the picture as large as fits in `rect`, keeping its aspect, centred, scaled by `scale` about
// the centre and at `opacity`: the poster smoothly, the symbol in `tint`. A video `frame` takes the
// poster's place while there is one.
void paint(QPainter& painter, const QRectF& rect, const HeadphoneArtworkPicture& picture, const QColor& tint,
           double scale, double opacity, const QImage& frame = QImage());

}  // namespace nimbrel::HeadphoneArtworkPainter
