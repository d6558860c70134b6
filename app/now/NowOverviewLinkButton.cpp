/*
 * Draws a link button's rounded background in the fill and scale of its current interaction, then
 * has the subclass paint the label over it.
 */
#include "app/now/NowOverviewLinkButton.h"

#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/QtColor.h"

namespace nimbrel {

NowOverviewLinkButton::NowOverviewLinkButton(const AppearanceModel& appearance, FrameClock& clock, QWidget* parent)
    : IslandButton(appearance, clock, parent) {
    setCursor(Qt::PointingHandCursor);
    // The metrics are read afresh at each paint, so a new size scale needs no more than a redraw.
    redrawOnChange(appearance.sizeScale());
}

NowOverviewMetrics NowOverviewLinkButton::metrics() const {
    return NowOverviewPresentation::metrics(appearance().sizeScale().value());
}

RGBAColor NowOverviewLinkButton::fillFor(ButtonInteraction interaction) const {
    return NowOverviewPresentation::linkFill(interaction);
}

void NowOverviewLinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF bounds = rect();
    const QPointF centre = bounds.center();
    // Moving the centre to the origin and back makes the button shrink about its middle; at 0.98 a
    // rectangle 100 wide draws 98 wide, 1 in from each side.
    painter.translate(centre);
    painter.scale(currentScale(), currentScale());
    painter.translate(-centre);
    QPainterPath background;
    const double radius = metrics().linkCornerRadius;
    ContinuousRoundedRect::add(background, bounds, radius, radius);
    // The label comes after the fill and under the same transform, so it lies on top and shrinks
    // along.
    painter.fillPath(background, toQColor(currentFill()));
    paintLabel(painter);
}

}  // namespace nimbrel
