#include "app/settings/ManagedSourceAlertSettingsRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

ManagedSourceAlertSettingsRow::ManagedSourceAlertSettingsRow(const QString& title, const QString& status,
                                                             const QString& detail,
                                                             std::function<void()> reviewIntegration, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    auto* statusLabel = SettingsTextStyle::makeCaption(status, this);
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(titleLabel, 1);
    header->addWidget(statusLabel, 0);
    layout->addLayout(header);
    layout->addWidget(SettingsTextStyle::makeCaption(detail, this));
    auto* review = new QPushButton(NimbrelLocalization::text("Desktop integration"), this);
    review->setFont(SettingsTextStyle::callout(review->font()));
    connect(review, &QPushButton::clicked, this,
            [reviewIntegration = std::move(reviewIntegration)] { reviewIntegration(); });
    layout->addWidget(review, 0, Qt::AlignLeft);
}

}  // namespace nimbrel
