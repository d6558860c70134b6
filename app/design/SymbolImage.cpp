#include "app/design/SymbolImage.h"

#include <cmath>

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace nimbrel::SymbolImage {

void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color) {
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() || rect.isEmpty()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = static_cast<int>(std::ceil(std::min(rect.width(), rect.height()) * ratio));
    QPixmap glyph = icon.pixmap(side, side);
    {
        QPainter tint(&glyph);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(glyph.rect(), color);
    }
    const QSizeF size = QSizeF(glyph.size()) / ratio;
    painter.drawPixmap(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), glyph,
                       QRectF(glyph.rect()));
}

}  // namespace nimbrel::SymbolImage
