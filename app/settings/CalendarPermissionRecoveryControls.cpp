/*
 * A button that asks for calendar access, with a progress bar beside it. The widget tracks no
 * request itself: clicking only runs the callback, and the owner reports progress through
 * setState, which also hides the whole widget when asking makes no sense.
 */
#include "app/settings/CalendarPermissionRecoveryControls.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/FeaturePagePresentation.h"

namespace nimbrel {

CalendarPermissionRecoveryControls::CalendarPermissionRecoveryControls(std::function<void()> request, QWidget* parent)
    : QWidget(parent),
      allow_(new QPushButton(NimbrelLocalization::text("Allow calendar…"), this)),
      progress_(new QProgressBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* allowRow = new QHBoxLayout;
    connect(allow_, &QPushButton::clicked, this, [request = std::move(request)] { request(); });
    // An equal minimum and maximum make QProgressBar show a moving busy indicator instead of a
    // percentage.
    progress_->setRange(0, 0);
    progress_->setMaximumSize(60, 8);
    progress_->setTextVisible(false);
    allowRow->addWidget(allow_, 0, Qt::AlignVCenter);
    allowRow->addWidget(progress_, 0, Qt::AlignVCenter);
    allowRow->addStretch(1);
    layout->addLayout(allowRow);
}

void CalendarPermissionRecoveryControls::setState(PermissionStatus status, bool isRequesting) {
    const bool asks = FeaturePagePresentation::calendarTurnOnRequestsAccess(status);
    // Disabled while a request runs, so a second click cannot start another one.
    allow_->setEnabled(!isRequesting);
    progress_->setVisible(asks && isRequesting);
    setVisible(asks);
}

}  // namespace nimbrel
