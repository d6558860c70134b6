/*
 * Builds the volume row from the event, the sound settings and the accent colour, and sends level
 * changes to the dispatcher. Each rebuild computes the presentation afresh and replaces the parts;
 * fitRow() then shares the width between those that rebuild() recorded. adjust() works out a level
 * and passes it to changeVolume(), where interaction_ decides whether an unmute goes first.
 */
#include "app/expanded/VolumeView.h"

#include <cmath>

#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/HUDBar.h"
#include "app/expanded/ModuleTextView.h"
#include "app/shell/ActionDispatcher.h"

namespace nimbrel {

VolumeView::VolumeView(const ModuleViewEnvironment& environment, const VolumeContent& content, QWidget* parent)
    : StatusRowView(environment.appearance, parent), environment_(environment), content_(content) {
    // Preferences are optional; without them there are no sound settings to follow, and rebuild()
    // passes an absent value to row().
    if (environment_.preferences) rebuildOnChange(environment_.preferences->sound());
    rebuildOnChange(environment_.appearance.accentColor());
    rebuild();
}

void VolumeView::rebuild() {
    std::optional<SoundNotificationSettings> sound;
    if (environment_.preferences) sound = environment_.preferences->sound().value();
    presentation_ = VolumePresentation::row(content_, sound, appearance().accentColor().value());
    const double scale = appearance().sizeScale().value();
    clearRow(VolumePresentation::spacing.at(scale));
    // The pointers are reset with the row, since a rebuild may leave out parts the last one had,
    // and fitRow() tests them for null.
    deviceName_ = nullptr;
    bar_ = nullptr;
    percentage_ = nullptr;
    if (presentation_.deviceName) {
        deviceName_ = addTexts({{*presentation_.deviceName, 12, QFont::Medium, DesignTokens::textSecondary, 1}});
    }
    if (presentation_.primaryLabel) {
        addTexts({{*presentation_.primaryLabel, 12, QFont::DemiBold, DesignTokens::textPrimary, 1}});
        endRow();
    } else {
        // row() sets either primaryLabel or barLevel, so the level has a value in this branch.
        bar_ = addBar(*presentation_.barLevel, presentation_.barTint, VolumePresentation::barHeight,
                      VolumePresentation::barMinimumWidth.at(scale), QWIDGETSIZE_MAX);
        if (presentation_.percentage) {
            percentage_ = addTexts({{*presentation_.percentage, 11, QFont::DemiBold, DesignTokens::textSecondary, 1}});
        }
    }
    setAccessibleElement(NimbrelLocalization::text("Volume"), presentation_.accessibilityValue);
}

void VolumeView::fitRow(int width) {
    // Only a name beside a bar needs a limit; with a word in place of the bar, nothing is shared.
    if (!deviceName_ || !bar_) return;
    // The gaps and the percentage come off first. For a width of 300, three parts, a spacing of 10
    // and a percentage 30 wide, 250 is left, and a bar minimum of 44 limits the name to 125.
    double shared = width - spacing() * (partCount() - 1);
    if (percentage_) shared -= percentage_->sizeHint().width();
    const double limit = VolumePresentation::deviceNameWidthLimit(shared, bar_->minimumWidth());
    deviceName_->setMaximumWidth(static_cast<int>(std::floor(limit)));
}

void VolumeView::adjust(AdjustDirection direction) {
    // The step counts from the event's level: an increment at 0.5 asks for 0.5625.
    if (const std::optional<double> level = VolumePresentation::adjustedLevel(content_, direction)) {
        changeVolume(*level);
    }
}

void VolumeView::changeVolume(double level) {
    // The order matters: a mute toggle, if any, is performed before the level is set. A level that
    // is not finite yields no actions, so nothing is sent.
    for (HUDActionKind& kind : interaction_.actions(level, content_.isMuted)) {
        if (environment_.dispatcher) environment_.dispatcher->perform({.kind = std::move(kind)});
    }
}

}  // namespace nimbrel
