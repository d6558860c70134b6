/*
 * Builds one event's row: an optional badge at its own width, then the view from ModuleViewFactory
 * stretched over the rest. Both children are made once in the constructor; afterwards this class
 * adjusts only the spacing, when the size scale changes.
 */
#include "app/expanded/ModuleRowView.h"

#include <cmath>

#include <QHBoxLayout>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/expanded/ModuleBadgeView.h"
#include "app/expanded/ModulePresentation.h"
#include "app/expanded/ModuleRowLayout.h"
#include "app/expanded/ModuleViewFactory.h"
#include "core/events/HUDEvent.h"

namespace nimbrel {

ModuleRowView::ModuleRowView(const ModuleViewEnvironment& environment, const HUDEvent& event, QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)) {
    const AppearanceModel& appearance = environment.appearance;
    layout_->setContentsMargins(0, 0, 0, 0);
    if (ModuleRowLayout::showsBadge(event.content())) {
        badge_ = new ModuleBadgeView(appearance, ModulePresentation::symbol(event), DesignTokens::tint(&event), this);
        layout_->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    // The row's hosts, the peek and the transient status row, let a headset's artwork play.
    ModuleViewEnvironment rowEnvironment = environment;
    // Set on the row's own copy, which leaves the caller's environment as it was.
    rowEnvironment.headphoneArtworkPlaybackActive = true;
    moduleBody_ = ModuleViewFactory::make(event, ModuleVariant::row, rowEnvironment, this);
    layout_->addWidget(moduleBody_, 1, Qt::AlignVCenter);
    // Called directly so that the first spacing does not depend on the observer being notified.
    applyScale(appearance.sizeScale().value());
    scaleObservation_ = appearance.sizeScale().addObserver([this](double scale) { applyScale(scale); });
}

void ModuleRowView::applyScale(double sizeScale) {
    // Layout spacing is a whole number, so 9 × 1.5 = 13.5 becomes 14.
    layout_->setSpacing(static_cast<int>(std::round(ModuleRowLayout::spacing.at(sizeScale))));
}

}  // namespace nimbrel
