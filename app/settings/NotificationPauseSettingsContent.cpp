/*
 * Puts a pause model on screen: buttons start or end a pause through the model, and the model's
 * change notification leads back to refresh(), which redraws the text and the visible controls. A
 * click therefore changes no widget directly. A minute timer calls the same refresh() while there
 * is a deadline, as the remaining time shrinks without any change in the model. After each refresh
 * or resize the controls are measured again to choose between a row and a column. The model is
 * held by reference and has to outlive the widget.
 */
#include "app/settings/NotificationPauseSettingsContent.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/design/LocalizedFormat.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/NotificationPauseModel.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

NotificationPauseSettingsContent::NotificationPauseSettingsContent(NotificationPauseModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      paused_(new QWidget(this)),
      pausedText_(new QLabel(paused_)),
      controls_(new QBoxLayout(QBoxLayout::LeftToRight)),
      resume_(new QPushButton(NimbrelLocalization::text("Resume notifications"), this)),
      minuteTimer_(new QTimer(this)) {
    pausedText_->setTextFormat(Qt::PlainText);
    pausedText_->setFont(SettingsTextStyle::callout(font()));
    auto* pausedRow = new QHBoxLayout(paused_);
    pausedRow->setContentsMargins(0, 0, 0, 0);
    pausedRow->addWidget(new SettingsSymbol(QStringLiteral("bell.slash"), pausedText_->font().pointSizeF(),
                                            palette().color(QPalette::WindowText)));
    pausedRow->addWidget(pausedText_, 1);

    for (const int minutes : NotificationPauseModel::durationsInMinutes) {
        auto* button = new QPushButton(localizedFormat("For %d minutes", minutes), this);
        // The length is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(button, &QPushButton::clicked, this, [this, minutes] { model_.pause(minutes); });
        controls_->addWidget(button);
        durations_.push_back(button);
    }
    connect(resume_, &QPushButton::clicked, this, [this] { model_.resume(); });
    controls_->addWidget(resume_);
    // The stretch keeps the buttons together at the left. It is a layout item without a widget,
    // which is why arrangeControls() tests for null.
    controls_->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(paused_);
    layout->addLayout(controls_);
    layout->addWidget(SettingsTextStyle::makeCaption(
        NimbrelLocalization::text(
            "Quietens Nimbrel event banners and their sounds without hiding the player, calendar, file shelf or "
            "lock-screen widget. Timer alerts still work. Resumes automatically, including after sleep; your saved "
            "settings and the desktop's Focus are unchanged."),
        this));

    // Only the interval is set here, one minute in milliseconds; refresh() decides when the timer
    // runs.
    minuteTimer_->setInterval(60'000);
    connect(minuteTimer_, &QTimer::timeout, this, [this] { refresh(); });
    observation_ = model_.addChangeObserver([this] { refresh(); });
    refresh();
}

bool NotificationPauseSettingsContent::showsPausedLabel() const {
    return !paused_->isHidden();
}

// Deadline and pause are asked separately: a pause without a deadline shows the resume button but
// no minutes, and needs no timer.
void NotificationPauseSettingsContent::refresh() {
    const bool hasDeadline = model_.deadline().value().has_value();
    const bool paused = model_.isPaused();
    // The label is redrawn once a minute while a pause has a deadline.
    if (hasDeadline && !minuteTimer_->isActive()) minuteTimer_->start();
    // A running timer is left alone above, since starting it again would put off its next tick;
    // here it ends with the deadline.
    if (!hasDeadline) minuteTimer_->stop();
    pausedText_->setText(localizedFormat("Notifications paused · %d min", model_.remainingMinutes()));
    paused_->setVisible(hasDeadline && paused);
    resume_->setVisible(paused);
    // Has to come after the visibility changes, because hidden controls do not count towards the
    // row's width.
    arrangeControls(width());
}

void NotificationPauseSettingsContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeControls(width());
}

void NotificationPauseSettingsContent::arrangeControls(int width) {
    int rowWidth = 0;
    for (int i = 0; i < controls_->count(); ++i) {
        // Tests the control's own hidden flag, so the widths are right even before the page is
        // first shown.
        if (QWidget* control = controls_->itemAt(i)->widget(); control && !control->isHidden()) {
            // Adds a gap after every control, the last included, so the row needs slightly more
            // than its real width. With a spacing of 6, three buttons of 100 count as 318 instead
            // of 312. The lower bound of 6 covers a style that reports a smaller spacing.
            rowWidth += control->sizeHint().width() + std::max(controls_->spacing(), 6);
        }
    }
    const auto direction = rowWidth <= width ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Nothing is touched while the direction stays the same, which spares a new layout pass on
    // most resize steps.
    if (controls_->direction() == direction) return;
    controls_->setDirection(direction);
    for (int i = 0; i < controls_->count(); ++i) {
        if (QWidget* control = controls_->itemAt(i)->widget()) {
            // In a column the buttons keep their natural width at the left instead of stretching
            // across; back in a row the default alignment returns. Hidden buttons are included, so
            // the resume button is already aligned when it appears.
            controls_->setAlignment(control, direction == QBoxLayout::TopToBottom ? Qt::AlignLeft : Qt::Alignment());
        }
    }
}

}  // namespace nimbrel
