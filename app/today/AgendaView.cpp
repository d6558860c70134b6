/*
 * Lays out the agenda of the Today page: a calendar part that is replaced as a whole, and below it
 * a divider and a to-do list that come and go with their source. Changes in the calendar hub, the
 * preferences or the time lead to refresh, which computes grid and status anew and then either
 * rebuilds through buildCalendar or updates chips and tiles in place. While the quick-add form is
 * open it takes the grid's place and refresh does not rebuild, so an entry being typed survives.
 * The chip, tile, form and control pointers point into the current calendar part, so a rebuild
 * clears them first.
 */
#include "app/today/AgendaView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarGlanceView.h"
#include "app/calendar/CurrentCalendar.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/HUDPreferencesModel.h"
#include "app/design/IslandIconButton.h"
#include "app/design/MotionTokens.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/TabStop.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/HUDStore.h"
#include "app/today/AgendaEventChip.h"
#include "app/today/AgendaOverflowChip.h"
#include "app/today/AgendaRowsPresentation.h"
#include "app/today/AgendaStatusRow.h"
#include "app/today/CalendarQuickAddView.h"
#include "app/today/FittingPairView.h"
#include "app/today/PlainLabel.h"
#include "app/today/TasksListView.h"
#include "app/todos/ToDoHub.h"
#include "core/time/WallClock.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;
using State = CalendarHub::SourceState;

// A share of the controls' common opacity: halfway through a fade, at 0.5, this button is drawn at
// 0.4.
constexpr double openCalendarOpacity = 0.8;
// The to-do list gives up one row while the quick-add form is open.
constexpr int tasksRowsBesideForm = 2;
constexpr int tasksRows = 3;

// Layout spacing is in whole pixels, so the scaled value is rounded: 12 at factor 0.8 is 9.6 and
// becomes 10.
QVBoxLayout* bareColumn(QWidget* owner, double spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(std::lround(spacing)));
    return column;
}

// Compares the number of cells and their ids in order. Other differences in a cell do not count
// here; refresh passes them on to the existing chips.
bool sameCells(const AgendaGrid& a, const AgendaGrid& b) {
    return std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(),
                      [](const AgendaCell& x, const AgendaCell& y) { return x.id() == y.id(); });
}

}  // namespace

// The layout spacing, the opacity animation and the first state are all initialized from
// environment_, so it must stay declared before them in the class.
AgendaView::AgendaView(TodayPageEnvironment environment, QWidget* parent)
    : QWidget(parent),
      environment_(std::move(environment)),
      layout_(bareColumn(this, 12 * AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value()))),
      controlsOpacity_(environment_.frames, 0),
      lastState_(sourceState()) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover, true);
    controlsOpacity_.setChangeHandler([this](double opacity) { fadeControls(opacity); });
    refresh();
    followTasksSource();
    // The hubs and the preferences are optional; where one is absent, its part of the page simply
    // has nothing to follow.
    if (const CalendarHub* calendar = environment_.calendarHub) {
        observations_.push_back(calendar->sourceState().addObserver([this](const auto&) { sourceStateChanged(); }));
        observations_.push_back(calendar->upcoming().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(calendar->readFailure().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(calendar->loadingCalendars().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(calendar->offlineCalendars().addObserver([this](const auto&) { refresh(); }));
        observations_.push_back(calendar->next().addObserver([this](const auto&) { refresh(); }));
    }
    if (const ToDoHub* toDos = environment_.toDoHub) {
        observations_.push_back(toDos->isEnabled().addObserver([this](bool) { followTasksSource(); }));
    }
    if (const HUDPreferencesModel* preferences = environment_.preferences) {
        observations_.push_back(preferences->calendar().addObserver([this](const auto&) { refresh(); }));
    }
    observations_.push_back(environment_.store.keyboardMode().addObserver([this](bool) { refreshControls(); }));
    // The island's pointer monitor sees the pointer over the page where the panel hears no crossing.
    observations_.push_back(environment_.store.pointerHovering().addObserver([this](bool) { refreshControls(); }));
    // Ticks move the relative time labels and the date tiles on when no source has changed.
    if (environment_.startTicks) ticks_ = environment_.startTicks([this] { refresh(); });
}

// The observers and the tick callback hold a bare pointer to this view, so they are let go before
// its members and child widgets are destroyed.
AgendaView::~AgendaView() {
    observations_.clear();
    ticks_.reset();
}

Date AgendaView::now() const {
    return CalendarDate::fromWallInstant(environment_.wallClock.now());
}

// A page without a calendar hub counts as disabled, so callers need no null test of their own.
CalendarHub::SourceState AgendaView::sourceState() const {
    return environment_.calendarHub != nullptr ? environment_.calendarHub->sourceState().value() : State::disabled;
}

// Takes one moment and uses it for the grid, the labels and the tiles, so they cannot disagree
// about the time within a pass. It then chooses between a full rebuild and an update in place,
// which keeps focus and hover on the existing widgets.
void AgendaView::refresh() {
    const Date moment = now();
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    CalendarContentList upcoming;
    std::optional<CalendarContent> next;
    if (const CalendarHub* hub = environment_.calendarHub) {
        upcoming = hub->upcoming().value();
        next = hub->next().value();
    }
    AgendaGrid grid = TodayAgendaPresentation::grid(upcoming, next, moment, calendar.get());
    std::optional<AgendaStatus> status = TodayAgendaPresentation::status(
        sourceState(), environment_.calendarHub != nullptr ? environment_.calendarHub->missing() : CalendarsMissing(),
        !grid.remaining.empty());
    // The first pass always builds. After that an open form blocks rebuilding; otherwise different
    // cells, a different status, or a change between some and no remaining events asks for it. The
    // test needs the old grid_ and statusShown_, so it must stay above the assignments. Both are
    // stored even while the form is open, ready for the rebuild when it closes.
    const bool rebuild = !built_ || (!quickAdd_.formIsOpen() && (!sameCells(grid, grid_) || status != statusShown_ ||
                                                                 grid.remaining.empty() != grid_.remaining.empty()));
    grid_ = std::move(grid);
    statusShown_ = std::move(status);
    // Placed before the early return so that the to-do list is refreshed on both paths.
    if (tasks_ != nullptr) tasks_->refresh();
    if (rebuild) {
        buildCalendar();
        return;
    }
    // Without preferences the calendar's colour is used, the same default as in buildCell.
    const bool useCalendarColor = environment_.preferences == nullptr ||
                                  environment_.preferences->calendar().value().useCalendarColor;
    std::size_t chip = 0;
    // chips_ holds the event chips in cell order, and no rebuild means the ids are unchanged, so
    // the nth event cell belongs to the nth chip. While the form is open chips_ is empty and the
    // bounds test skips the cells.
    for (const AgendaCell& cell : grid_.cells) {
        if (cell.kind != AgendaCell::Kind::event || chip >= chips_.size()) continue;
        chips_[chip++]->setLook(AgendaRowsPresentation::eventChip(*cell.event, moment, useCalendarColor));
    }
    // Only the date tile, in the grid or in the form's header, is listed here; a next-day tile
    // keeps the moment it was built with.
    for (CalendarGlanceView* tile : tiles_)
        tile->setDate(moment);
}

void AgendaView::sourceStateChanged() {
    const State state = sourceState();
    // A notice that carries the state already handled does nothing, so the quick-add toggle hears
    // real changes only.
    if (state == lastState_) return;
    lastState_ = state;
    if (quickAddButton_ != nullptr) quickAddButton_->setVisible(AgendaQuickAddToggle::isOffered(state));
    // The toggle may change whether the form is open in answer to the new state, so the flag is
    // compared before and after, and this step rebuilds only when it differs.
    const bool wasOpen = quickAdd_.formIsOpen();
    quickAdd_.sourceStateChanged(state);
    if (quickAdd_.formIsOpen() != wasOpen) {
        buildCalendar();
        if (tasks_ != nullptr) tasks_->setMaxRows(tasksRowsBesideForm);
    }
    // The status line depends on the state as well, so this runs whether or not the form changed.
    refresh();
}

// The toggle decides what a click means in the present state: it may flip its open flag, return an
// effect to carry out, or neither. The view performs the effect and then lays the page out again
// only if the flag moved.
void AgendaView::toggleQuickAdd() {
    const bool wasOpen = quickAdd_.formIsOpen();
    switch (quickAdd_.toggle(sourceState(), environment_.store.textEntryIsActive().value())) {
    case AgendaQuickAddToggle::Effect::none:
        break;
    case AgendaQuickAddToggle::Effect::openSourcesSettings:
        environment_.dispatcher.openSourcesSettings();
        break;
    case AgendaQuickAddToggle::Effect::requestCalendarAccess:
        environment_.dispatcher.requestCalendarAccess();
        break;
    case AgendaQuickAddToggle::Effect::cancelTextEntry:
        // The store ends the entry and runs the form's handler, which closes it.
        environment_.store.escapePressed();
        // Returns, not breaks: closing the form has already led through formClosed to a rebuild,
        // and the comparison below would see the changed flag and build a second time.
        return;
    }
    if (quickAdd_.formIsOpen() == wasOpen) return;
    if (tasks_ != nullptr) tasks_->setMaxRows(quickAdd_.formIsOpen() ? tasksRowsBesideForm : tasksRows);
    buildCalendar();
}

// Runs when the form closes itself, and a second call finds it closed and does nothing. Clearing
// built_ forces refresh to rebuild even if cells and status are what they were before the form
// opened.
void AgendaView::formClosed() {
    if (!quickAdd_.formIsOpen()) return;
    quickAdd_.formClosed();
    if (tasks_ != nullptr) tasks_->setMaxRows(tasksRows);
    built_ = false;
    refresh();
}

// Builds a new calendar part from grid_, statusShown_ and the form's flag, puts it in place and
// only then retires the old one. The order matters: the members are cleared first, since they
// point into the old part, and the old part lives on until focus has moved over.
void AgendaView::buildCalendar() {
    QWidget* const gone = calendar_;
    form_ = nullptr;
    status_ = nullptr;
    chips_.clear();
    tiles_.clear();
    controls_ = nullptr;
    quickAddButton_ = nullptr;
    openCalendarButton_ = nullptr;
    built_ = true;

    const double s = AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value());
    calendar_ = new QWidget(this);
    QVBoxLayout* column = bareColumn(calendar_, 12 * s);
    noApplication_ = nullptr;
    // The notice is shown from the first failed attempt to open a calendar application until one
    // succeeds.
    if (!calendarOpenFound_) {
        noApplication_ = noApplicationLabel(environment_.appearance, text("No calendar application"), calendar_);
        column->addWidget(noApplication_);
    }
    if (quickAdd_.formIsOpen()) {
        auto* header = new QWidget(calendar_);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        auto* tile = new CalendarGlanceView(
            {environment_.appearance, environment_.preferences, &environment_.dispatcher, &environment_.frames},
            CalendarGlanceVariant::tile(false, std::nullopt), now(), {}, {}, {}, header);
        // Listed so that refresh keeps the date in the form's header current too.
        tiles_.push_back(tile);
        row->addWidget(tile, 0, Qt::AlignTop);
        row->addStretch(1);
        row->addWidget(buildControls(header), 0, Qt::AlignTop);
        column->addWidget(header);
        form_ = new CalendarQuickAddView(
            {environment_.store, environment_.calendarHub, environment_.dispatcher, environment_.appearance,
             environment_.frames},
            now(), [this] { formClosed(); }, calendar_);
        column->addWidget(form_);
    } else {
        column->addWidget(buildMasonry(calendar_));
        // The line under the grid appears when no events remain or when the source has something
        // to report; both can hold, and buildStatus then prefers the report.
        if (grid_.remaining.empty() || statusShown_) column->addWidget(buildStatus(calendar_));
    }
    // Index 0 keeps the calendar above the divider and the to-do list, which are appended at the
    // end.
    layout_->insertWidget(0, calendar_);
    // The new buttons know nothing of the present hover or keyboard state; this gives them their
    // mouse and focus behaviour.
    refreshControls();
    if (gone == nullptr) return;
    // A focus in the part that goes (the form saved or cancelled from the keyboard) passes to the new
    // part before the old one hides, which would hand it on to any next control: to the quick-add button
    // where it shows, else to the part's first control.
    if (gone->isAncestorOf(QApplication::focusWidget())) {
        // The new part may not be visible yet at this point, and a hidden control would not take
        // the focus.
        calendar_->show();
        if (quickAddButton_ != nullptr && isTabStop(*quickAddButton_)) {
            quickAddButton_->setFocus(Qt::OtherFocusReason);
        } else {
            focusFirstTabStop(*calendar_);
        }
    }
    // A button being clicked (or the form that closes itself) may be in what goes: delete it later.
    gone->hide();
    gone->deleteLater();
}

// Used for both the form's header and the date cell. It sets controls_ and both button pointers
// together, and refreshControls relies on that.
QWidget* AgendaView::buildControls(QWidget* parent) {
    const double s = AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value());
    controls_ = new QWidget(parent);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(std::lround(2 * s)));
    const bool open = quickAdd_.formIsOpen();
    quickAddButton_ = new IslandIconButton(environment_.appearance, environment_.frames,
                                           TodayAgendaPresentation::quickAddSymbol(open),
                                           TodayAgendaPresentation::quickAddLabel(open), false, controls_);
    connect(quickAddButton_, &QAbstractButton::clicked, this, [this] { toggleQuickAdd(); });
    // sourceStateChanged keeps this in step afterwards, without a rebuild.
    quickAddButton_->setVisible(AgendaQuickAddToggle::isOffered(sourceState()));
    openCalendarButton_ = new IslandIconButton(environment_.appearance, environment_.frames,
                                               QStringLiteral("arrow.up.forward"), text("Open Calendar"), false,
                                               controls_);
    connect(openCalendarButton_, &QAbstractButton::clicked, this, [this] { openCalendar(); });
    row->addWidget(quickAddButton_);
    row->addWidget(openCalendarButton_);
    // Starts the new buttons at the opacity the fade has reached, so a rebuild in the middle of a
    // fade causes no jump.
    fadeControls(controlsOpacity_.value());
    return controls_;
}

// Fills two columns row by row: cell 0 goes left, cell 1 right, and cell 3 to row 1, column 1.
QWidget* AgendaView::buildMasonry(QWidget* parent) {
    const double s = AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value());
    auto* masonry = new QWidget(parent);
    auto* grid = new QGridLayout(masonry);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(static_cast<int>(std::lround(8 * s)));
    grid->setVerticalSpacing(static_cast<int>(std::lround(8 * s)));
    // Equal stretch and the same small least width let both columns share the width evenly, as far
    // as their contents' own least widths allow.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 10);
    grid->setColumnMinimumWidth(1, 10);
    for (std::size_t index = 0; index < grid_.cells.size(); ++index) {
        const int column = static_cast<int>(index % 2);
        // Every cell takes its column's whole width, at the top of its row.
        grid->addWidget(buildCell(grid_.cells[index], masonry), static_cast<int>(index / 2), column, Qt::AlignTop);
    }
    return masonry;
}

// Makes the widget for one cell and records what refresh updates later: event chips in chips_, the
// date tile in tiles_. Event and next-day cells must carry an event, as it is dereferenced without
// a test.
QWidget* AgendaView::buildCell(const AgendaCell& cell, QWidget* parent) {
    const double s = AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value());
    const Date moment = now();
    const CalendarGlanceEnvironment glance{environment_.appearance, environment_.preferences, &environment_.dispatcher,
                                           &environment_.frames};
    switch (cell.kind) {
    case AgendaCell::Kind::date: {
        CalendarContentList upcoming;
        if (environment_.calendarHub != nullptr) upcoming = environment_.calendarHub->upcoming().value();
        auto* tile = new CalendarGlanceView(glance, CalendarGlanceVariant::tile(grid_.remaining.empty(), moment),
                                            moment, std::move(upcoming));
        tiles_.push_back(tile);
        auto* cellView = new FittingPairView(tile, buildControls(nullptr), 4 * s, 4 * s, Qt::AlignLeft, parent);
        cellView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return cellView;
    }
    case AgendaCell::Kind::event: {
        const bool useCalendarColor = environment_.preferences == nullptr ||
                                      environment_.preferences->calendar().value().useCalendarColor;
        auto* chip = new AgendaEventChip(environment_.appearance, environment_.frames,
                                         AgendaRowsPresentation::eventChip(*cell.event, moment, useCalendarColor),
                                         parent);
        // The action is read from the chip's look at the click, not captured here, because setLook
        // may have replaced it since. Opening the calendar goes through this view's own
        // openCalendar, so a failure shows the notice; other actions go straight to the
        // dispatcher.
        connect(chip, &QAbstractButton::clicked, this, [this, chip] {
            const HUDActionKind& action = chip->look().action;
            if (action.kind() == HUDActionKind::Case::openCalendar) return openCalendar();
            environment_.dispatcher.perform({"today.event", action, false});
        });
        chips_.push_back(chip);
        return chip;
    }
    case AgendaCell::Kind::overflow: {
        auto* chip = new AgendaOverflowChip(environment_.appearance, environment_.frames, cell.count, parent);
        connect(chip, &QAbstractButton::clicked, this, [this] { openCalendar(); });
        return chip;
    }
    case AgendaCell::Kind::nextDay: {
        auto* tile =
            new CalendarGlanceView(glance, CalendarGlanceVariant::nextDay(*cell.event), moment, {}, {}, {}, parent);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return tile;
    }
    // An empty cell one pixel high still takes its index, so the cells after it keep their
    // columns.
    case AgendaCell::Kind::spacer: {
        auto* spacer = new QWidget(parent);
        spacer->setFixedHeight(1);
        return spacer;
    }
    }
    // Reached only by a kind outside the cases above; the grid then still gets a widget to place.
    return new QWidget(parent);
}

// A reported status wins. Without one, the caller comes here only when no events remain, so the
// text for a clear day fits; status_ then stays null.
QWidget* AgendaView::buildStatus(QWidget* parent) {
    const AppearanceModel& appearance = environment_.appearance;
    if (statusShown_) {
        const AgendaStatus& status = *statusShown_;
        std::function<void()> action;
        // Left empty when the status has no action, which makes the row leave out its button. The
        // value is copied into the function because a later refresh replaces statusShown_.
        if (status.action) action = [this, which = *status.action] { performStatusAction(which); };
        status_ = new AgendaStatusRow(appearance, environment_.frames, environment_.continuousClock, status.symbol,
                                      status.text, status.tint, status.actionTitle, status.actionSymbol,
                                      status.isLoading, std::move(action), parent);
        return status_;
    }
    const double s = AgendaRowsPresentation::sizeFactor(appearance.sizeScale().value());
    auto* clear = new QWidget(parent);
    QVBoxLayout* lines = bareColumn(clear, 2 * s);
    const QString title = text("No events today");
    const QString detail = text("Your day is clear");
    lines->addWidget(plainLabel(title, scaledFont(appearance, 15, QFont::DemiBold), DesignTokens::textPrimary, clear));
    lines->addWidget(
        plainLabel(detail, scaledFont(appearance, 11.5, QFont::Normal), DesignTokens::textSecondary, clear));
    // Gives the two labels one name on their container, so they can be read as a single phrase.
    clear->setAccessibleName(title + QStringLiteral(", ") + detail);
    return clear;
}

// Rebuilds only when the outcome differs from the last one, which adds or removes the notice;
// repeated successes or repeated failures leave the page alone.
void AgendaView::openCalendar() {
    const bool found = environment_.dispatcher.openCalendar();
    if (found == calendarOpenFound_) return;
    calendarOpenFound_ = found;
    buildCalendar();
}

void AgendaView::performStatusAction(AgendaStatusAction action) {
    switch (action) {
    case AgendaStatusAction::openSourcesSettings:
        environment_.dispatcher.openSourcesSettings();
        return;
    case AgendaStatusAction::requestCalendarAccess:
        // Unlike "New event", the form does not open once access is granted.
        environment_.dispatcher.requestCalendarAccess();
        return;
    }
}

// Divider and list exist together or not at all, so tasks_ alone tells the present state and a
// repeated notice changes nothing.
void AgendaView::followTasksSource() {
    const bool shows = environment_.toDoHub != nullptr && environment_.toDoHub->isEnabled().value();
    if (shows == (tasks_ != nullptr)) return;
    if (!shows) {
        // Hidden at once because the deletion waits for the event loop; the pointers are cleared
        // below so that nothing reaches the old widgets meanwhile.
        for (QWidget* old : {divider_, static_cast<QWidget*>(tasks_)}) {
            old->hide();
            old->deleteLater();
        }
        divider_ = nullptr;
        tasks_ = nullptr;
        return;
    }
    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    // The line is a plain widget one pixel high, coloured by its palette; without this it would
    // not paint that background.
    divider_->setAutoFillBackground(true);
    QPalette palette = divider_->palette();
    palette.setColor(QPalette::Window, toQColor(DesignTokens::fillTertiary));
    divider_->setPalette(palette);
    layout_->addWidget(divider_);
    // The list may appear while the form is open, so its row limit is taken from the form's
    // present state.
    tasks_ = new TasksListView(
        {environment_.appearance, environment_.frames, environment_.continuousClock, environment_.dispatcher,
         *environment_.toDoHub},
        quickAdd_.formIsOpen() ? tasksRowsBesideForm : tasksRows, true, [this] { return now(); }, this);
    layout_->addWidget(tasks_);
}

// Runs on the steps of the fade and once for newly built buttons. The buttons can be absent, as in
// a grid without a date cell, hence the null tests.
void AgendaView::fadeControls(double opacity) {
    if (quickAddButton_ != nullptr) quickAddButton_->setOpacity(opacity);
    // The open-calendar button is fainter than the other.
    if (openCalendarButton_ != nullptr) openCalendarButton_->setOpacity(opacity * openCalendarOpacity);
}

// Either this widget's own enter and leave events or the store's pointer state counts as hovering.
bool AgendaView::controlsShown() const {
    return TodayAgendaPresentation::controlsShown(hovering_ || environment_.store.pointerHovering().value(),
                                                  environment_.store.keyboardMode().value(), quickAdd_.formIsOpen());
}

// Mouse and focus behaviour switch at once while the opacity follows by animation. Hidden controls
// let clicks pass through and are skipped by the Tab key, so nothing invisible can be triggered.
void AgendaView::refreshControls() {
    const bool shown = controlsShown();
    if (controls_ != nullptr) {
        controls_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        // No null test is needed: both buttons are set with controls_ in buildControls and cleared
        // with it in buildCalendar.
        for (IslandIconButton* button : {quickAddButton_, openCalendarButton_}) {
            button->setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
        }
    }
    const double target = shown ? 1 : 0;
    // Compares the target, not the present opacity, so a repeated call during a fade does not
    // start it again.
    if (controlsOpacity_.target() == target) return;
    controlsOpacity_.animateTo(
        target, MotionTokens::forBehavior(MotionTokens::controlHover, environment_.appearance.motionBehavior()));
}

void AgendaView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Set before refreshControls, which reads it through controlsShown.
    hovering_ = true;
    refreshControls();
}

void AgendaView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // The controls may still stay shown, when the store reports the pointer over the page, for
    // instance.
    hovering_ = false;
    refreshControls();
}

}  // namespace nimbrel
