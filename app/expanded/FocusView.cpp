/*
 * Turns a Focus change into one or two lines of text and a name to read out. The constructor sets
 * the text from the present preference, and the observer builds it again from the same content
 * when that preference changes. Both go through textOf, so the two paths can't disagree.
 */
#include "app/expanded/FocusView.h"

#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/expanded/ModulePresentation.h"

namespace nimbrel {
namespace {

std::optional<FocusNotificationSettings> focusSettings(const HUDPreferencesModel* preferences) {
    if (!preferences) return std::nullopt;
    return preferences->focus().value();
}

}  // namespace

FocusView::FocusView(const ModuleViewEnvironment& environment, const FocusContent& content, QWidget* parent)
    : ModuleTextView(environment.appearance, textOf(content, focusSettings(environment.preferences)), parent) {
    if (environment.preferences) {
        // The content is copied into the observer, because the constructor's reference may be gone
        // when the preference changes.
        preferencesObservation_ = environment.preferences->focus().addObserver(
            [this, content](const FocusNotificationSettings& focus) { setText(textOf(content, focus)); });
    }
}

ModuleText FocusView::textOf(const FocusContent& content, const std::optional<FocusNotificationSettings>& focus) {
    const QString name = QString::fromStdString(content.name);
    const QString status = NimbrelLocalization::text(content.isActive ? "On" : "Off");
    // A name that says the status ("Focus Off") says it once.
    const bool nameSaysStatus = ModulePresentation::saysAtItsEnd(name, status);
    // An active "Work" reads "Work, On"; an inactive "Focus Off" reads just "Focus Off". The
    // comparison uses the localized status, the same text that is shown.
    ModuleText text{.lines = {},
                    .accessibleName = nameSaysStatus ? name : name + QStringLiteral(", ") + status,
                    .lineGap = 1};
    // Tested first, so hiding wins over a name that says the status: "Focus Off" then shows as
    // "Off".
    if (focus && focus->hideLabel) {
        text.lines = {{status, 12, QFont::DemiBold, DesignTokens::textPrimary, 1}};
    } else if (nameSaysStatus) {
        text.lines = {{name, 12, QFont::DemiBold, DesignTokens::textPrimary, 1}};
    } else {
        text.lines = {{name, 12, QFont::DemiBold, DesignTokens::textPrimary, 1},
                      {status, 10.5, QFont::Normal, DesignTokens::textSecondary, 1}};
    }
    return text;
}

}  // namespace nimbrel
