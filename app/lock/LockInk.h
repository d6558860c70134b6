#pragma once

#include <algorithm>

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace nimbrel {

// The lock card's colours, light on the dark glass.
struct LockInk {
    QColor primary{255, 255, 255};
    QColor secondary = QColor::fromRgbF(1, 1, 1, 0.74f);
    QColor tertiary = QColor::fromRgbF(1, 1, 1, 0.70f);
    QColor faintFill = QColor::fromRgbF(1, 1, 1, 0.12f);
    QColor rim = QColor::fromRgbF(1, 1, 1, 0.18f);
    QColor trackBase = QColor::fromRgbF(1, 1, 1, 0.28f);
    QColor trackFill = QColor::fromRgbF(1, 1, 1, 0.95f);
    double shadowScale = 1.0;

    bool operator==(const LockInk&) const = default;

    static const LockInk& lightOnDark() {
        static const LockInk ink;
        return ink;
    }
};

// Draws `text` in `rect` with a black shadow of `shadowOpacity`, `dy` points down: the card's texts read
// over any wallpaper. Texts are plain text.
inline void drawShadowedText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& color,
                             double shadowOpacity, double dy = 0.5) {
    painter.setPen(QColor::fromRgbF(0, 0, 0, float(std::clamp(shadowOpacity, 0.0, 1.0))));
    painter.drawText(rect.translated(0, dy), flags, text);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

}  // namespace nimbrel
