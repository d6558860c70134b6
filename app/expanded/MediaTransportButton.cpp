#include "app/expanded/MediaTransportButton.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/design/ContinuousRoundedRect.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/SymbolImage.h"
#include "app/expanded/MediaCardAccessibility.h"

namespace nimbrel {
namespace {

constexpr double requestedCornerRadius = 12;

}  // namespace

MediaTransportButton::MediaTransportButton(const AppearanceModel& appearance, FrameClock& clock,
                                           const MediaTransportSlot& slot, QWidget* parent)
    : IslandButton(appearance, clock, parent), slot_(slot) {
    installMediaCardAccessibility();
    setAccessibleName(NimbrelLocalization::text(slot_.label));
    setToolTip(accessibleName());
    setCheckable(slot_.selected);
    setChecked(slot_.selected);
    setFixedSize(sizeHint());
}

QSize MediaTransportButton::sizeHint() const {
    const int side = static_cast<int>(std::lround(slot_.diameter));
    return QSize(side, side);
}

RGBAColor MediaTransportButton::fillFor(ButtonInteraction interaction) const {
    return IslandButtonLook::circleFill(interaction, false);
}

double MediaTransportButton::pressedScale() const {
    return IslandButtonLook::circlePressedScale;
}

void MediaTransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds(0, 0, slot_.diameter, slot_.diameter);
    const QPointF centre = bounds.center();
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);
    QPainterPath shape;
    const double radius = IslandButtonLook::circleCornerRadius(slot_.diameter, requestedCornerRadius);
    ContinuousRoundedRect::add(shape, bounds, radius, radius);
    painter.fillPath(shape, toQColor(currentFill()));
    painter.setOpacity(slot_.opacity);
    const double glyph = SymbolImage::side(slot_.symbolSize);
    SymbolImage::paint(painter, QRectF(centre.x() - glyph / 2, centre.y() - glyph / 2, glyph, glyph),
                       QString::fromStdString(slot_.symbol), toQColor(slot_.tint));
}

}  // namespace nimbrel
