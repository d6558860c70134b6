/*
 * Fills the status row from a presentation computed once, in the constructor, so a rebuild reads
 * the scale anew but repeats the same label and progress.
 */
#include "app/expanded/TimerView.h"

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

TimerView::TimerView(const AppearanceModel& appearance, const TimerContent& content, QWidget* parent)
    : StatusRowView(appearance, parent), presentation_(TimerPresentation::row(content)) {
    // Called here because the row has no parts until the first rebuild.
    rebuild();
}

void TimerView::rebuild() {
    clearRow(TimerPresentation::spacing.at(appearance().sizeScale().value()));
    addTexts({{presentation_.label, 12, QFont::DemiBold, presentation_.labelColor, 1}});
    // The bar has no least width and no upper limit; without it the row is closed by endRow()
    // instead.
    if (presentation_.showsBar) {
        addBar(presentation_.progress, DesignTokens::tintTimer, TimerPresentation::barHeight, 0, QWIDGETSIZE_MAX);
    } else {
        endRow();
    }
    setAccessibleElement(NimbrelLocalization::text("Timer"), presentation_.label);
}

}  // namespace nimbrel
