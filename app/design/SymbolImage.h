#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace nimbrel::SymbolImage {

// The side of the square a symbol takes beside text of `fontSize` points: a little more than the
// font size, as the drawings leave a margin inside their square.
double side(double fontSize);

// The named symbol from the catalogue in `color`, as a square image of `side` points at `pixelRatio`
// device pixels per point. A null image for an empty or unknown name.
QImage image(const QString& name, double side, double pixelRatio, const QColor& color);

// Draws the named symbol in `color`, as large as fits, centred in `rect` and sharp at the pixel ratio
// of the painter's device and transform. Nothing is drawn for an empty or unknown name: the space
// stays empty.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

}  // namespace nimbrel::SymbolImage
