#pragma once

#include "app/design/StrokeStyle.h"

class QPainter;
class QRectF;

namespace nimbrel {

// Strokes a continuous rounded rectangle inside its edge: the line is inset by half its width.
void strokeInnerBorder(QPainter& painter, const QRectF& rect, double cornerRadius, const StrokeStyle& stroke);

}  // namespace nimbrel
