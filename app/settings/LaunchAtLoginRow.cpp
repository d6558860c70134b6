/*
 * Shows the stored autostart wish beside the state the service reports, and keeps the two in step
 * on screen. Observers on the service's revision and failure flag both lead to refresh(), which
 * turns the state into a presentation and applies it to the switch, badge, note and warning.
 * Coming into view or activating the program only asks the service for a new reading; the widgets
 * change when the service notifies its observers. The row keeps a reference to the service, which
 * has to outlive it.
 */
#include "app/settings/LaunchAtLoginRow.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/login/LaunchAtLoginService.h"
#include "app/settings/LaunchAtLoginRowPresentation.h"
#include "app/settings/SettingsControlBinding.h"
#include "app/settings/SettingsSymbol.h"
#include "app/settings/SettingsTextStyle.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

// The secondary colour is taken from the palette, so it follows the desktop's theme, unlike the
// two fixed colours. A value without a case ends there as well.
QColor badgeColor(LaunchAtLoginRowPresentation::BadgeColor color, const QPalette& palette) {
    switch (color) {
    case LaunchAtLoginRowPresentation::BadgeColor::green:
        return toQColor(DesignTokens::systemGreen);
    case LaunchAtLoginRowPresentation::BadgeColor::orange:
        return toQColor(DesignTokens::systemOrange);
    case LaunchAtLoginRowPresentation::BadgeColor::secondary:
        break;
    }
    return palette.color(QPalette::PlaceholderText);
}

}  // namespace

LaunchAtLoginRow::LaunchAtLoginRow(LaunchAtLoginService& service, SettingsBinding<bool> desired, QWidget* parent)
    : QWidget(parent),
      service_(service),
      desired_(desired),
      toggle_(new QCheckBox(text("Launch at login"), this)),
      badge_(new QLabel(this)),
      note_(SettingsTextStyle::makeCaption({}, this)),
      failure_(new QWidget(this)) {
    badge_->setTextFormat(Qt::PlainText);
    badge_->setFont(SettingsTextStyle::caption(font()));
    badge_->setContentsMargins(8, 2, 8, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(toggle_);
    row->addStretch(1);
    row->addWidget(badge_);

    const QColor orange = toQColor(DesignTokens::systemOrange);
    auto* warning = new QLabel(text("Could not update the autostart entry."), failure_);
    warning->setTextFormat(Qt::PlainText);
    warning->setFont(SettingsTextStyle::caption(font()));
    warning->setStyleSheet(QStringLiteral("color: %1").arg(orange.name()));
    auto* retry = new QPushButton(text("Try again"), failure_);
    retry->setFont(SettingsTextStyle::callout(retry->font()));
    auto* failureRow = new QHBoxLayout(failure_);
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureRow->setSpacing(6);
    // The symbol has no parent here; the layout gives it to the failure widget, so it is hidden
    // and deleted with the rest of the warning.
    failureRow->addWidget(
        new SettingsSymbol(QStringLiteral("exclamationmark.triangle.fill"), warning->font().pointSizeF(), orange));
    failureRow->addWidget(warning);
    failureRow->addWidget(retry);
    failureRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(row);
    layout->addWidget(note_);
    layout->addWidget(failure_);

    // Has to be set before refresh() runs, because refresh() calls it and an empty std::function
    // throws when called.
    refreshToggle_ = SettingsControlBinding::toggle(*toggle_, desired_);
    // A failed attempt is recorded by the service itself.
    connect(retry, &QPushButton::clicked, this, [this] { service_.reconcile(desired_.get()); });
    // The entry may have been changed elsewhere while another program was in front. A row on a
    // page that is not showing skips the reading, since showEvent() asks for one when the page
    // appears.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) service_.refreshState();
    });
    // Both observers ignore the value they are given: refresh() reads state and failure flag from
    // the service, so either notification brings the whole row up to date.
    revisionObservation_ = service_.stateRevision().addObserver([this](const std::uint64_t&) { refresh(); });
    failureObservation_ = service_.lastReconciliationFailed().addObserver([this](const bool&) { refresh(); });
    refresh();
}

// Applies everything from one reading of the state, so badge, switch and note agree with each
// other.
void LaunchAtLoginRow::refresh() {
    const auto presentation = LaunchAtLoginRowPresentation::of(service_.state());
    refreshToggle_();
    toggle_->setEnabled(presentation.switchEnabled);
    const QColor color = badgeColor(presentation.badgeColor, palette());
    badge_->setText(text(presentation.badge));
    // The fill is a faint copy of the text's colour; setting the alpha on the colour itself would
    // fade the text as well.
    QColor fill = color;
    fill.setAlphaF(0.16f);
    // HexArgb keeps the alpha in the text form. The default form of name() drops it and would
    // paint an opaque background in the text's own colour.
    badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                              .arg(color.name(QColor::HexArgb), fill.name(QColor::HexArgb)));
    note_->setVisible(presentation.note.has_value());
    // Without a note the old text stays in the hidden label, which does no harm because a new note
    // replaces it before it can be seen.
    if (presentation.note) note_->setText(text(*presentation.note));
    failure_->setVisible(service_.lastReconciliationFailed().value());
}

// Holds even while the row itself is not on screen, as only the label's own flag is read.
bool LaunchAtLoginRow::showsNote() const {
    return !note_->isHidden();
}

bool LaunchAtLoginRow::showsFailure() const {
    return !failure_->isHidden();
}

// The reading is queued with the row as its context object, so it is dropped if the row is deleted
// before the event loop gets to it.
void LaunchAtLoginRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once each time the row comes into view, after the view is on screen.
    QTimer::singleShot(0, this, [this] { service_.refreshState(); });
}

}  // namespace nimbrel
