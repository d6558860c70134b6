/*
 * Puts a media card and a calendar column side by side and keeps the column in step with the
 * clock, the calendar hub and the preferences. build() creates the lasting frame (card, date tile,
 * column) and ends in refreshCalendar(), which decides the column's content and calls
 * buildEvents() when that content differs from what stands. Observers, ticks and clicks that open
 * the calendar come back through refreshCalendar(), while a new size scale goes through build().
 * The raw widget pointers belong to Qt's parent tree, so both paths reset them whenever the
 * widgets behind them are given up.
 */
#include "app/expanded/MediaDuoView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceView.h"
#include "app/calendar/CalendarHub.h"
#include "app/calendar/CurrentCalendar.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/PeriodicTickSource.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/WholePoints.h"
#include "app/expanded/BareLayout.h"
#include "app/expanded/MediaDuoEmptyStateView.h"
#include "app/expanded/MediaDuoEventRowView.h"
#include "app/expanded/MediaElidedLabel.h"
#include "app/expanded/MediaView.h"
#include "app/shell/ActionDispatcher.h"
#include "core/time/WallClock.h"

namespace nimbrel {

MediaDuoView::MediaDuoView(const ExpandedHUDEnvironment& environment, const MediaContent& media, QWidget* parent)
    : QWidget(parent), environment_(environment), media_(media) {
    setAccessibleName(NimbrelLocalization::text("Now Playing and Calendar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // build() adds the body to this layout through layout(), so it has to exist before the first
    // build.
    bareLayout(new QHBoxLayout(this), 0);
    build();
    observations_.push_back(environment_.appearance.sizeScale().addObserver([this](double) { build(); }));
    // The hub and the preferences may each be absent. Without them nothing is observed there, and
    // the ticks below still refresh the column.
    if (const CalendarHub* calendar = environment_.calendarHub) {
        observations_.push_back(calendar->upcoming().addObserver([this](const auto&) { refreshCalendar(); }));
        observations_.push_back(calendar->sourceState().addObserver([this](const auto&) { refreshCalendar(); }));
        observations_.push_back(calendar->readFailure().addObserver([this](const auto&) { refreshCalendar(); }));
        observations_.push_back(calendar->loadingCalendars().addObserver([this](const auto&) { refreshCalendar(); }));
        observations_.push_back(calendar->offlineCalendars().addObserver([this](const auto&) { refreshCalendar(); }));
    }
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        observations_.push_back(preferences->calendar().addObserver([this](const auto&) { refreshCalendar(); }));
    }
    // The main executor is handed over because the refresh touches widgets, which Qt allows only
    // on the GUI thread.
    ticks_ = PeriodicTickSource::start(environment_.continuousClock, environment_.mainExecutor, refreshPeriod,
                                       [this] { refreshCalendar(); });
}

MediaDuoView::~MediaDuoView() = default;

// Replaces the whole body at the present size scale. The metrics are read first because the widths
// and gaps below, and later paintEvent(), come from them. The old body is hidden at once, so the
// layout gives it no room, and deleted from the event loop, so a signal sent from inside it can
// still finish.
void MediaDuoView::build() {
    metrics_ = MediaDuoPresentation::metrics(environment_.appearance.sizeScale().value());
    if (body_ != nullptr) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    auto* row = bareLayout(new QHBoxLayout(body_), 0);
    mediaCard_ = new MediaView(environment_.moduleViews(), media_, ModuleVariant::full, MediaCardStyle::duo, body_);
    // The card's width is fixed and the calendar column is added with stretch 1, so spare width
    // goes to the calendar.
    mediaCard_->setFixedWidth(wholePoints(metrics_.mediaColumnWidth));
    row->addWidget(mediaCard_, 0, Qt::AlignLeft | Qt::AlignTop);
    // The separator is painted by the card itself, between the two columns.
    row->addSpacing(wholePoints(2 * metrics_.separatorHorizontal + 1));

    auto* column = new QWidget(body_);
    columnLayout_ = bareLayout(new QVBoxLayout(column), metrics_.columnSpacing);
    auto* header = bareLayout(new QHBoxLayout, 0);
    header->addStretch(1);
    dateTile_ = new CalendarGlanceView(
        {environment_.appearance, environment_.preferences, &environment_.dispatcher, &environment_.frames},
        CalendarGlanceVariant::tile(false, std::nullopt), CalendarDate::fromWallInstant(environment_.wallClock.now()),
        {}, {}, {}, column);
    header->addWidget(dateTile_, 0, Qt::AlignVCenter);
    columnLayout_->addLayout(header);
    columnLayout_->addSpacing(wholePoints(metrics_.headerGap));
    columnLayout_->addStretch(1);
    row->addWidget(column, 1, Qt::AlignTop);
    layout()->addWidget(body_);

    // The old event widgets are children of the old body and go with it. A null events_ also makes
    // refreshCalendar() build the list without comparing, and keeps it from hiding or deleting the
    // old one a second time.
    events_ = nullptr;
    column_ = {};
    rows_.clear();
    overflow_ = nullptr;
    note_ = nullptr;
    emptyState_ = nullptr;
    refreshCalendar();
}

// Gathers the inputs afresh, decides the column and swaps the event widgets only if the decision
// changed, so a tick that changes nothing leaves hover and focus on the rows alone.
void MediaDuoView::refreshCalendar() {
    MediaDuoCalendarInputs inputs =
        MediaDuoGathering::gather(environment_.calendarHub, environment_.preferences, environment_.wallClock);
    // The result of the last attempt to open the calendar is known only to this view, so it is
    // written over the gathered value.
    inputs.calendarApplicationFound = calendarOpenFound_;
    // Set before the early return below: the date must follow midnight even when the column's
    // content stays the same.
    dateTile_->setDate(inputs.now);
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    MediaDuoCalendarColumn next = MediaDuoPresentation::calendarColumn(inputs, calendar.get());
    // The null check matters on a fresh build, where the decided column could equal the empty
    // column_ while no widget stands for it yet.
    if (events_ != nullptr && next == column_) return;
    column_ = std::move(next);
    if (events_ != nullptr) {
        // A row being clicked may be the one that goes: delete it once its click is over.
        events_->hide();
        events_->deleteLater();
    }
    // The layout holds the header at index 0, the gap at 1 and the stretch at 2, so inserting at 2
    // pushes the stretch down. A replaced list still waiting for deletion is pushed down too, but
    // it is hidden and takes no room.
    events_ = buildEvents(columnLayout_->parentWidget());
    // After the header and its gap, before the closing stretch.
    columnLayout_->insertWidget(2, events_);
}

// Builds the widget for column_ and returns it for the caller to insert. The part pointers are
// cleared first since they point into the previous list. With no rows the empty state is the whole
// result, without overflow or note lines.
QWidget* MediaDuoView::buildEvents(QWidget* parent) {
    rows_.clear();
    overflow_ = nullptr;
    note_ = nullptr;
    emptyState_ = nullptr;
    if (column_.rows.empty()) {
        emptyState_ =
            new MediaDuoEmptyStateView(environment_.appearance, column_.emptyHeadline, column_.emptyDetail, parent);
        return emptyState_;
    }
    auto* list = new QWidget(parent);
    auto* stack = bareLayout(new QVBoxLayout(list), metrics_.eventSpacing);
    for (const MediaDuoEventRow& row : column_.rows) {
        auto* view = new MediaDuoEventRowView(environment_.appearance, row, list);
        // The action is captured by value: refreshCalendar() may replace column_, and the row
        // referred to here with it, while the button lives on. Opening the calendar refreshes at
        // once, so its outcome shows without waiting for the next tick.
        connect(view, &QAbstractButton::clicked, this, [this, action = row.action] {
            if (action.kind() != HUDActionKind::Case::openCalendar) {
                return environment_.dispatcher.perform({"media.duo.event", action, false});
            }
            calendarOpenFound_ = environment_.dispatcher.openCalendar();
            refreshCalendar();
        });
        stack->addWidget(view);
        rows_.push_back(view);
    }
    // The lines under the rows, in the rows' indent.
    const QFont lineFont = scaledMediaFont(environment_.appearance, 10, QFont::Medium);
    // The indent is a contents margin, which MediaElidedLabel counts in its size hint and leaves
    // out of the width it cuts to.
    const auto addLine = [&](QLabel* line) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, toQColor(DesignTokens::textTertiary));
        line->setPalette(palette);
        line->setContentsMargins(wholePoints(metrics_.overflowIndent), 0, 0, 0);
        stack->addWidget(line);
        return line;
    };
    if (!column_.overflow.isEmpty()) {
        overflow_ = addLine(new QLabel(list));
        overflow_->setTextFormat(Qt::PlainText);
        overflow_->setText(column_.overflow);
        overflow_->setFont(lineFont);
    }
    // Cut at its tail: the reason a calendar could not be read may be long.
    if (!column_.note.isEmpty()) note_ = addLine(new MediaElidedLabel(column_.note, lineFont, list));
    return list;
}

// Draws the line one unit wide inside the spacing that build() reserved. With a horizontal gap of
// 8 the spacing is 17: the line covers 8 to 9 past the card's right edge and 8 remain after it. A
// view no taller than both vertical insets gets no line.
void MediaDuoView::paintEvent(QPaintEvent*) {
    if (mediaCard_ == nullptr) return;
    QPainter painter(this);
    const double x = mediaCard_->mapTo(this, QPoint(mediaCard_->width(), 0)).x() + metrics_.separatorHorizontal;
    const double top = metrics_.separatorVertical;
    const double length = height() - 2 * metrics_.separatorVertical;
    if (length > 0) painter.fillRect(QRectF(x, top, 1, length), toQColor(DesignTokens::separator));
}

}  // namespace nimbrel
