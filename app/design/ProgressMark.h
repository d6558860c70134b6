#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace nimbrel {

// Draws the progress mark in `square`: ProgressMarkMotion::spokeCount spokes around its centre, the
// `leadSpoke` (from 0, the top, clockwise) in `color` and each one behind it fainter.
void paintProgressMark(QPainter& painter, const QRectF& square, const QColor& color, int leadSpoke);

}  // namespace nimbrel
