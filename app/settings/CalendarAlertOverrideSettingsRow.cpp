/*
 * A caption beside a pause symbol, with a button below it that runs the callback given at
 * construction. The constructor leaves the caption empty and the button unhidden, so setSafeMode
 * has to be called before the row is shown, and again when safe mode changes.
 */
#include "app/settings/CalendarAlertOverrideSettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/FeaturePagePresentation.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

CalendarAlertOverrideSettingsRow::CalendarAlertOverrideSettingsRow(std::function<void()> reviewIntegration,
                                                                   QWidget* parent)
    : QWidget(parent),
      text_(SettingsTextStyle::makeCaption({}, this)),
      integration_(new QPushButton(NimbrelLocalization::text("Desktop integration"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* note = new QHBoxLayout;
    note->addWidget(
        new SettingsSymbol(QStringLiteral("pause.circle"), 12, palette().color(QPalette::PlaceholderText), this), 0,
        Qt::AlignTop);
    note->addWidget(text_, 1);
    layout->addLayout(note);
    integration_->setFont(SettingsTextStyle::callout(integration_->font()));
    // The callback is called without a check, so it must not be empty: calling an empty
    // std::function throws. The button owns its own copy through the connection.
    connect(integration_, &QPushButton::clicked, this,
            [reviewIntegration = std::move(reviewIntegration)] { reviewIntegration(); });
    layout->addWidget(integration_, 0, Qt::AlignLeft);
}

void CalendarAlertOverrideSettingsRow::setSafeMode(bool safeMode) {
    text_->setText(NimbrelLocalization::text(FeaturePagePresentation::calendarAlertOverrideText(safeMode)));
    // In safe mode only the text remains, without the way to the alert profile.
    integration_->setVisible(!safeMode);
}

}  // namespace nimbrel
