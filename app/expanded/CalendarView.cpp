/*
 * Shows a calendar event either as a glance card or as a row of time, title and relative label,
 * chosen once by the variant. Either card_ or row_ is set, and the other methods tell the form by
 * which one is null. refresh() reads the wall clock and renews that form and the accessible text.
 * It runs at construction, on each show and at every tick of a timer that is stopped while the
 * view is hidden.
 */
#include "app/expanded/CalendarView.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceFormatter.h"
#include "app/calendar/CalendarGlanceView.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContentScale.h"
#include "app/design/DesignTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/PlainLabel.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/expanded/BareLayout.h"
#include "app/expanded/MediaElidedLabel.h"
#include "core/time/WallClock.h"

namespace nimbrel {
namespace {

constexpr double rowSpacing = 8;
constexpr double titleGap = 6;

}  // namespace

CalendarView::CalendarView(const ModuleViewEnvironment& environment, const CalendarContent& content,
                           ModuleVariant variant, QWidget* parent)
    : ModuleElementView(parent), environment_(environment), content_(content), variant_(variant) {
    auto* layout = bareLayout(new QHBoxLayout(this), 0);
    if (variant_ == ModuleVariant::full) {
        // The environment's wall clock has to be set: it is read here and in refresh() without a
        // null check.
        card_ = new CalendarGlanceView(
            {environment_.appearance, environment_.preferences, environment_.dispatcher, environment_.frames},
            CalendarGlanceVariant::card(CalendarDate::fromWallInstant(environment_.wallClock->now()), true),
            content_.startDate, {content_}, std::nullopt, std::nullopt, this);
        layout->addWidget(card_);
    } else {
        buildRow();
    }
    // The interval is in seconds and QTimer counts milliseconds. This does not start the timer;
    // showEvent() does.
    refreshTimer_.setInterval(refreshIntervalSeconds * 1000);
    connect(&refreshTimer_, &QTimer::timeout, this, &CalendarView::refresh);
    // Registered for both forms, as applyScale() returns at once when there is no row.
    scaleObservation_ = environment_.appearance.sizeScale().addObserver([this](double) { applyScale(); });
    // The row's labels were made without text, so they are filled before the view is first
    // measured or shown.
    refresh();
}

void CalendarView::buildRow() {
    // The row may widen but keeps the height it asks for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Relies on the constructor having installed the layout on this widget before the call.
    row_ = qobject_cast<QBoxLayout*>(layout());
    time_ = plainLabel({}, DesignTokens::tintTimer, this);
    title_ = new MediaElidedLabel(QString::fromStdString(content_.title), {}, this);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, toQColor(DesignTokens::textPrimary));
    title_->setPalette(palette);
    relative_ = plainLabel({}, DesignTokens::textSecondary, this);
    row_->addWidget(time_, 0, Qt::AlignVCenter);
    row_->addWidget(title_, 0, Qt::AlignVCenter);
    // The flexible gap after the title, never under 6 points.
    row_->addSpacerItem(new QSpacerItem(static_cast<int>(titleGap), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row_->addWidget(relative_, 0, Qt::AlignVCenter);
    // Sets the first fonts and spacing, so it has to come after the three labels exist.
    applyScale();
}

void CalendarView::applyScale() {
    if (row_ == nullptr) return;
    const AppearanceModel& appearance = environment_.appearance;
    const double s = contentScale(appearance.sizeScale().value());
    // Layout spacing is whole points: at a scale of 1.15 the 8 points become 9.2 and are set as 9.
    row_->setSpacing(static_cast<int>(std::round(rowSpacing * s)));
    time_->setFont(scaledFont(appearance, 12, QFont::DemiBold));
    title_->setFont(scaledFont(appearance, 12.5, QFont::DemiBold));
    relative_->setFont(scaledFont(appearance, 10.5, QFont::Medium));
    // Makes the layout ask the labels for their sizes again, now with the new fonts.
    row_->invalidate();
}

void CalendarView::refresh() {
    // One reading of the clock serves the visible form and the accessible text, so the two cannot
    // fall on different sides of a minute.
    const Date now = CalendarDate::fromWallInstant(environment_.wallClock->now());
    // Worked out before the branch because the accessible text needs it for the card as well.
    const QString relative = CalendarGlanceFormatter::relativeLabel(content_, now);
    if (card_ != nullptr) {
        card_->setVariant(CalendarGlanceVariant::card(now, true));
    } else {
        time_->setText(CalendarGlanceFormatter::timeLabel(content_));
        relative_->setText(relative);
    }
    setAccessibleElement(NimbrelLocalization::text("Calendar"),
                         QString::fromStdString(content_.title) + QStringLiteral(", ") + relative);
}

void CalendarView::showEvent(QShowEvent* event) {
    ModuleElementView::showEvent(event);
    // The texts may have gone stale while the view was hidden, and the timer's first tick comes
    // only after a whole interval.
    refresh();
    refreshTimer_.start();
}

void CalendarView::hideEvent(QHideEvent* event) {
    // A hidden view needs no ticks, and the next showEvent() catches up.
    refreshTimer_.stop();
    ModuleElementView::hideEvent(event);
}

}  // namespace nimbrel
