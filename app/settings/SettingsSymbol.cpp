/*
 * Paints one symbol in a fixed square derived from a font size, and lets mouse events pass to the
 * widget behind it.
 */
#include "app/settings/SettingsSymbol.h"

#include <QPainter>
#include <cmath>

#include "app/design/SymbolImage.h"

namespace nimbrel {

SettingsSymbol::SettingsSymbol(const QString& name, double fontSize, QColor color, QWidget* parent)
    : QWidget(parent), name_(name), color_(color) {
    // Rounded up so that a fractional side is not cut off: 13.2 gives a square of 14.
    const int side = static_cast<int>(std::ceil(SymbolImage::side(fontSize)));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SettingsSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolImage::paint(painter, QRectF(rect()), name_, color_);
}

}  // namespace nimbrel
