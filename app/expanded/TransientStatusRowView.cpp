/*
 * Lays an event's module row and optional action bar side by side and paints the card behind them.
 * The constructor builds the children once from the event; later only the size scale changes the
 * row, through applyScale(), which resets the margins and spacing and asks for a repaint.
 * paintEvent() reads the scale again for the corner radius.
 */
#include "app/expanded/TransientStatusRowView.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/QtColor.h"
#include "app/expanded/HUDActionBar.h"
#include "app/expanded/ModuleRowView.h"
#include "app/expanded/TransientStatusRowLayout.h"
#include "core/events/HUDEvent.h"

namespace nimbrel {

TransientStatusRowView::TransientStatusRowView(const ModuleViewEnvironment& environment, FrameClock& clock,
                                               ActionDispatcher& dispatcher, const HUDEvent& event, QWidget* parent)
    : QWidget(parent),
      appearance_(environment.appearance),
      layout_(new QHBoxLayout(this)),
      moduleRow_(new ModuleRowView(environment, event, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretch of 1 gives the module row the width left over by the action bar, which is fixed
    // at its own size hint.
    layout_->addWidget(moduleRow_, 1, Qt::AlignVCenter);
    if (TransientStatusRowLayout::showsActionBar(event)) {
        actionBar_ = new HUDActionBar(appearance_, clock, dispatcher, event.actions(), this);
        actionBar_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        layout_->addWidget(actionBar_);
    }
    // The first scale is applied by hand, after the children exist; the observer then handles
    // later changes.
    applyScale(appearance_.sizeScale().value());
    scaleObservation_ = appearance_.sizeScale().addObserver([this](double scale) { applyScale(scale); });
}

void TransientStatusRowView::applyScale(double sizeScale) {
    // Qt layouts take whole pixels, so the scaled lengths are rounded, not truncated.
    const int horizontal = static_cast<int>(std::round(TransientStatusRowLayout::horizontalPadding.at(sizeScale)));
    const int vertical = static_cast<int>(std::round(TransientStatusRowLayout::verticalPadding.at(sizeScale)));
    layout_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    layout_->setSpacing(static_cast<int>(std::round(TransientStatusRowLayout::spacing.at(sizeScale))));
    // The corner radius depends on the scale too, and rounded margins may come out unchanged, so
    // the repaint is requested explicitly.
    update();
}

void TransientStatusRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF bounds = rect();
    // The radius is held to half the shorter side so that opposite corners can't overlap: a radius
    // of 13 on a card 20 high becomes 10.
    const double radius = std::min({TransientStatusRowLayout::cornerRadius.at(appearance_.sizeScale().value()),
                                    bounds.width() / 2, bounds.height() / 2});
    QPainterPath card;
    ContinuousRoundedRect::add(card, bounds, radius, radius);
    painter.fillPath(card, toQColor(DesignTokens::fillQuaternary));
}

}  // namespace nimbrel
