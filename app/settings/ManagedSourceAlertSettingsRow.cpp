/*
 * Lays out a title and its state either side by side or stacked, and picks between the two each
 * time the row is resized. resizeEvent() measures both texts, fitsOnOneLine() compares them with
 * the new width, and arrange() changes direction, fonts and wrapping only when the answer differs
 * from the current arrangement.
 */
#include "app/settings/ManagedSourceAlertSettingsRow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "app/design/NimbrelLocalization.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

namespace {

constexpr int wideSpacing = 12;
constexpr int narrowSpacing = 3;

}  // namespace

// The caption font is read from the status label before arrange() replaces it, which relies on
// status_ being declared ahead of captionFont_.
ManagedSourceAlertSettingsRow::ManagedSourceAlertSettingsRow(const QString& title, const QString& status,
                                                             const QString& detail,
                                                             std::function<void()> reviewIntegration, QWidget* parent)
    : QWidget(parent),
      header_(new QBoxLayout(QBoxLayout::LeftToRight)),
      title_(new QLabel(title, this)),
      status_(SettingsTextStyle::makeCaption(status, this)),
      statusFont_(font()),
      captionFont_(status_->font()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    title_->setTextFormat(Qt::PlainText);
    // Neither text holds the row wide: the arrangement follows the width the row is given.
    title_->setMinimumWidth(1);
    status_->setMinimumWidth(1);
    header_->addWidget(title_);
    header_->addWidget(status_);
    layout->addLayout(header_);
    layout->addWidget(SettingsTextStyle::makeCaption(detail, this));
    auto* review = new QPushButton(NimbrelLocalization::text("Desktop integration"), this);
    review->setFont(SettingsTextStyle::callout(review->font()));
    connect(review, &QPushButton::clicked, this,
            [reviewIntegration = std::move(reviewIntegration)] { reviewIntegration(); });
    layout->addWidget(review, 0, Qt::AlignLeft);
    arrange(true);
}

// An exact fit counts: texts of 100 and 60 need 172, so a row of 172 is wide and one of 171 is
// narrow.
bool ManagedSourceAlertSettingsRow::fitsOnOneLine(int width, int titleWidth, int statusWidth) {
    return titleWidth + wideSpacing + statusWidth <= width;
}

void ManagedSourceAlertSettingsRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int titleWidth = QFontMetrics(title_->font()).horizontalAdvance(title_->text());
    // Measured in the wide arrangement's font, not the label's current one. A stacked label
    // carries the caption font, and measuring that would make the answer depend on the arrangement
    // being left.
    const int statusWidth = QFontMetrics(statusFont_).horizontalAdvance(status_->text());
    arrange(fitsOnOneLine(event->size().width(), titleWidth, statusWidth));
}

void ManagedSourceAlertSettingsRow::arrange(bool wide) {
    // arranged_ lets the first call through, because wide_ already starts as true and would
    // otherwise end it before anything is set.
    if (arranged_ && wide == wide_) return;
    arranged_ = true;
    wide_ = wide;
    header_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    header_->setSpacing(wide ? wideSpacing : narrowSpacing);
    // In the wide form the title takes the spare width, which pushes the state to the right edge.
    header_->setStretchFactor(title_, wide ? 1 : 0);
    title_->setWordWrap(!wide);
    status_->setWordWrap(!wide);
    status_->setFont(wide ? statusFont_ : captionFont_);
    status_->setAlignment(wide ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace nimbrel
