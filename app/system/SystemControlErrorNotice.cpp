/*
 * Shows a failure as a text and a chip, both refilled by each `present` that brings one; the click
 * handler reads the stored failure, so a single connection serves both of the chip's roles.
 */
#include "app/system/SystemControlErrorNotice.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/system/QuietChipButton.h"
#include "app/system/SystemPageLabels.h"
#include "app/system/SystemStatusTexts.h"

namespace nimbrel {

SystemControlErrorNotice::SystemControlErrorNotice(const AppearanceModel& appearance, FrameClock& frames,
                                                   Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      text_(SystemPageLabels::text(appearance, 10, QFont::Normal, DesignTokens::textSecondary, this)),
      chip_(new QuietChipButton(appearance, frames, NimbrelLocalization::text("Retry"), this)) {
    text_->setWordWrap(true);
    auto* const row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(6 * contentScale(appearance.sizeScale().value())));
    row->addWidget(text_, 1);
    row->addWidget(chip_);
    connect(chip_, &QAbstractButton::clicked, this, [this] {
        if (failure_ == SystemControlFailure::authorizationRequired) {
            actions_.openSettings();
        } else {
            // Called without a check, so the owner must supply `retry`: an empty std::function
            // throws when called.
            actions_.retry();
        }
    });
    // Hidden explicitly, so that showing the parent does not bring the notice up before a failure
    // is presented.
    hide();
}

// Without a failure this only hides the notice; the old text and chip stay as they were, unseen,
// until the next failure replaces them.
void SystemControlErrorNotice::present(std::optional<SystemControlFailure> failure) {
    failure_ = failure;
    setVisible(failure.has_value());
    if (!failure) return;
    text_->setText(NimbrelLocalization::text(SystemStatusTexts::failureLabel(*failure)));
    const bool settings = *failure == SystemControlFailure::authorizationRequired;
    // Without a settings application to open, an authorization failure offers no button.
    chip_->setVisible(!settings || static_cast<bool>(actions_.openSettings));
    chip_->setTitle(NimbrelLocalization::text(settings ? "Settings" : "Retry"));
    chip_->setAccessibleName(NimbrelLocalization::text(settings ? "Open Desktop Settings…" : "Retry"));
}

}  // namespace nimbrel
