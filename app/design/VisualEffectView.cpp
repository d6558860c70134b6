/*
 * Paints a widget as a translucent rounded tint and keeps a corner mask that callers can fetch.
 * configure() stores the configuration, brings the mask in line with its radius and asks for a
 * repaint. paintEvent() then hands the stored configuration to paintMaterial(), which is static,
 * so the same look can be drawn with another painter and no such widget.
 */
#include "app/design/VisualEffectView.h"

#include <cmath>

#include <QPainter>
#include <QPalette>

namespace nimbrel {

VisualEffectView::VisualEffectView(const Configuration& configuration, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    configure(configuration);
}

void VisualEffectView::configure(const Configuration& configuration) {
    configuration_ = configuration;
    const double radius = configuration.cornerRadius;
    // Written as a negation so that a NaN radius counts as square corners, like zero and negative
    // ones.
    if (!(radius > 0)) {
        mask_ = QImage();
    } else if (mask_.isNull() || mask_.width() != static_cast<int>(std::lround(2 * radius + 1))) {
        mask_ = roundedMask(radius);
    }
    update();
}

QImage VisualEffectView::roundedMask(double cornerRadius) {
    const int side = static_cast<int>(std::lround(2 * cornerRadius + 1));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(0, 0, side, side), cornerRadius, cornerRadius);
    return image;
}

void VisualEffectView::paintMaterial(QPainter& painter, const QRectF& rect, const Configuration& configuration,
                                     bool windowIsDark) {
    const bool dark = configuration.appearanceName ? *configuration.appearanceName == AppearanceName::darkAqua
                                                   : windowIsDark;
    QColor tint = dark ? QColor(28, 28, 30) : QColor(236, 236, 238);
    tint.setAlphaF(configuration.isEmphasized ? 0.82f : 0.72f);
    // Saved and restored because the painter may be the caller's, which keeps its own pen, brush
    // and hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    const double r = configuration.cornerRadius > 0 ? configuration.cornerRadius : 0;
    painter.drawRoundedRect(rect, r, r);
    painter.restore();
}

void VisualEffectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMaterial(painter, QRectF(rect()), configuration_, palette().color(QPalette::Window).lightness() < 128);
}

}  // namespace nimbrel
