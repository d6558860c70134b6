#include "app/expanded/MediaArtworkView.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/InnerBorder.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"

namespace nimbrel {

MediaArtworkView::MediaArtworkView(std::optional<QImage> artwork, double side, double cornerRadius, QWidget* parent)
    : QWidget(parent), artwork_(std::move(artwork)), side_(side), cornerRadius_(cornerRadius) {
    const int length = static_cast<int>(std::lround(side_));
    setFixedSize(length, length);
}

void MediaArtworkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF tile(0, 0, side_, side_);
    QPainterPath outline;
    ContinuousRoundedRect::add(outline, tile, cornerRadius_, cornerRadius_);
    if (showsPlaceholder()) {
        painter.fillPath(outline, toQColor(DesignTokens::fillQuaternary));
        const double glyph = side_ * 0.38;
        SymbolImage::paint(painter, QRectF((side_ - glyph) / 2, (side_ - glyph) / 2, glyph, glyph),
                           QStringLiteral("music.note"), toQColor(DesignTokens::textSecondary));
    } else {
        painter.save();
        painter.setClipPath(outline);
        const QSizeF source = artwork_->size();
        const double cover = std::max(side_ / source.width(), side_ / source.height());
        const QSizeF drawn = source * cover;
        painter.drawImage(QRectF((side_ - drawn.width()) / 2, (side_ - drawn.height()) / 2, drawn.width(),
                                 drawn.height()),
                          *artwork_);
        painter.restore();
    }
    strokeInnerBorder(painter, tile, cornerRadius_, {DesignTokens::artworkStroke, 1});
}

}  // namespace nimbrel
