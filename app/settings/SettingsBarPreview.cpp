/*
 * Paints a level bar in two passes, a translucent white track and then the fill over its left
 * part, both derived from the widget's width at the time of painting.
 */
#include "app/settings/SettingsBarPreview.h"

#include <QPainter>
#include <QPainterPath>

namespace nimbrel {

SettingsBarPreview::SettingsBarPreview(QColor fill, double progress, QWidget* parent)
    : QWidget(parent), fill_(fill), progress_(progress) {
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsBarPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track never gets a negative width: a widget 30 wide gives max(0, 30 - 36) = 0, and the
    // fill then comes out as 0 and is skipped.
    const QRectF track(sideMargin, 0, std::max(0, width() - 2 * sideMargin), barHeight);
    const double radius = track.height() / 2;
    QPainterPath trackShape;
    trackShape.addRoundedRect(track, radius, radius);
    painter.fillPath(trackShape, QColor::fromRgbF(1, 1, 1, 0.18f));
    const double filled = fillWidth(track.width());
    if (filled > 0) {
        QPainterPath fillShape;
        fillShape.addRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), radius, radius);
        painter.fillPath(fillShape, fill_);
    }
}

}  // namespace nimbrel
