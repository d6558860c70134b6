/*
 * Fills a status row from PowerPresentation: texts and a spacer first, then the level bar. It is
 * built once at construction and again, from the stored content, when the battery preferences
 * change; without a preferences model nothing is hidden.
 */
#include "app/expanded/PowerView.h"

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/NimbrelLocalization.h"

namespace nimbrel {

PowerView::PowerView(const ModuleViewEnvironment& environment, const PowerContent& content, QWidget* parent)
    : StatusRowView(environment.appearance, parent), preferences_(environment.preferences), content_(content) {
    if (preferences_) rebuildOnChange(preferences_->battery());
    // Runs last because rebuild() reads content_ and preferences_, which have to be initialised
    // first.
    rebuild();
}

void PowerView::rebuild() {
    std::optional<BatteryNotificationSettings> battery;
    if (preferences_) battery = preferences_->battery().value();
    presentation_ = PowerPresentation::row(content_, battery);
    const double scale = appearance().sizeScale().value();
    clearRow(PowerPresentation::spacing.at(scale));
    // The row is never left empty: showsTexts is false only with a known percentage, which also
    // sets barLevel. When it is true, at least one of the two lines below is shown.
    if (presentation_.showsTexts) {
        std::vector<ModuleTextLine> lines;
        if (presentation_.showsPrimary) {
            lines.push_back({presentation_.primaryLabel, 13.5, QFont::DemiBold, presentation_.tint, 1});
        }
        if (presentation_.showsState) {
            lines.push_back({presentation_.stateLabel, 10, QFont::Medium, DesignTokens::textSecondary, 1});
        }
        addTexts(std::move(lines));
        addSpacer(PowerPresentation::spacerMinimum.at(scale));
    }
    if (presentation_.barLevel) {
        addBar(*presentation_.barLevel, presentation_.tint, PowerPresentation::barHeight.at(scale), 0,
               presentation_.showsTexts ? PowerPresentation::barMaximumWidth.at(scale) : QWIDGETSIZE_MAX);
    } else {
        endRow();
    }
    setAccessibleElement(NimbrelLocalization::text("Power"), presentation_.accessibilityValue);
}

}  // namespace nimbrel
