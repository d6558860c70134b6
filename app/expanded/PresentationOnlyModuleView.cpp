/*
 * Builds a one-line or two-line text view from an event's general presentation: its short label,
 * spoken label and, where needed, its symbol. The variant sets the type size and line limit.
 */
#include "app/expanded/PresentationOnlyModuleView.h"

#include "app/design/DesignTokens.h"
#include "app/expanded/ModulePresentation.h"
#include "app/expanded/ModuleRowLayout.h"
#include "core/events/HUDEvent.h"

namespace nimbrel {

PresentationOnlyModuleView::PresentationOnlyModuleView(const AppearanceModel& appearance, const HUDEvent& event,
                                                       ModuleVariant variant, QWidget* parent)
    : ModuleTextView(appearance, textOf(event, variant), parent) {}

// Static because its result is an argument of the base constructor, when no object exists yet.
ModuleText PresentationOnlyModuleView::textOf(const HUDEvent& event, ModuleVariant variant) {
    const bool row = variant == ModuleVariant::row;
    ModuleText text{.lines = {{ModulePresentation::shortLabel(event), row ? 12.0 : 14.0, QFont::DemiBold,
                               DesignTokens::textPrimary, row ? 1 : 2}},
                    .accessibleName = ModulePresentation::accessibilityLabel(event)};
    // Only a row whose content has a badge goes without the symbol; other variants set it without
    // asking about a badge.
    if (!row || !ModuleRowLayout::showsBadge(event.content())) text.symbol = ModulePresentation::symbol(event);
    return text;
}

}  // namespace nimbrel
