#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace nimbrel::SymbolImage {

// Draws the named symbol from the icon theme, recoloured in `color`, centred in `rect`. Nothing is
// drawn when the theme has no such symbol.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

}  // namespace nimbrel::SymbolImage
