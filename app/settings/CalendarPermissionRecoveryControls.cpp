#include "app/settings/CalendarPermissionRecoveryControls.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/FeaturePagePresentation.h"

namespace nimbrel {

CalendarPermissionRecoveryControls::CalendarPermissionRecoveryControls(std::function<void()> request,
                                                                       std::function<void()> review, QWidget* parent)
    : QWidget(parent),
      review_(new QPushButton(NimbrelLocalization::text("Open Desktop Settings"), this)),
      allow_(new QPushButton(NimbrelLocalization::text("Allow calendar…"), this)),
      progress_(new QProgressBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(review_, &QPushButton::clicked, this, [review = std::move(review)] { review(); });
    layout->addWidget(review_, 0, Qt::AlignLeft);
    auto* allowRow = new QHBoxLayout;
    connect(allow_, &QPushButton::clicked, this, [request = std::move(request)] { request(); });
    progress_->setRange(0, 0);
    progress_->setMaximumSize(60, 8);
    progress_->setTextVisible(false);
    allowRow->addWidget(allow_, 0, Qt::AlignVCenter);
    allowRow->addWidget(progress_, 0, Qt::AlignVCenter);
    allowRow->addStretch(1);
    layout->addLayout(allowRow);
}

void CalendarPermissionRecoveryControls::setState(PermissionStatus status, bool isRequesting,
                                                  bool canOpenSystemSettings) {
    using FeaturePagePresentation::CalendarRecovery;
    const CalendarRecovery recovery = FeaturePagePresentation::calendarRecovery(status, canOpenSystemSettings);
    review_->setVisible(recovery == CalendarRecovery::openSystemSettings);
    allow_->setVisible(recovery == CalendarRecovery::allowCalendar);
    allow_->setEnabled(!isRequesting);
    progress_->setVisible(recovery == CalendarRecovery::allowCalendar && isRequesting);
    setVisible(recovery != CalendarRecovery::none);
}

}  // namespace nimbrel
