/*
 * Keeps the widgets of the to-do block in step with the hub. Hub observers, setMaxRows and outside
 * callers all lead to refresh, which computes new content and compares it with the last. It then
 * does nothing, updates the existing rows, or replaces the widgets through build. Clicks go to the
 * dispatcher, and openTasks also rebuilds when its outcome differs from the previous one. rows_
 * and content_.rows correspond index by index, which the update in place relies on.
 */
#include "app/today/TasksListView.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/calendar/CurrentCalendar.h"
#include "app/design/AppearanceModel.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandIconButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/SymbolImage.h"
#include "app/shell/ActionDispatcher.h"
#include "app/today/AgendaRowsPresentation.h"
#include "app/today/AgendaStatusRow.h"
#include "app/today/CapsuleTextView.h"
#include "app/today/PlainLabel.h"
#include "app/today/TaskRow.h"
#include "app/todos/ToDoHub.h"

namespace nimbrel {

namespace {

constexpr double headerSpacing = 6;
constexpr double openButtonOpacity = 0.7;
// Has the same value as rowSpacing in TaskRow.cpp, so that the overflow line starts below the
// titles; change the two together.
constexpr double completeButtonSpacing = 9;

// The empty line's label: the symbol in 13 points semibold, 8 points before the text in 12 points,
// wrapped onto as many lines as it needs.
StatusLabelView::Style emptyLabelStyle(const AppearanceModel& appearance) {
    const double glyph = appearance.scaledFontSize(13);
    return {.glyphFrameWidth = SymbolImage::side(glyph),
            .glyphPointSize = glyph,
            .spacing = 8,
            .font = scaledFont(appearance, 12, QFont::Normal),
            .textColor = DesignTokens::textSecondary,
            .maximumLines = 0};
}

// Two lists that show the same rows in the same places, whatever their looks.
bool sameRows(const TasksListContent& a, const TasksListContent& b) {
    // With both end iterators given, lists of different lengths compare unequal. The completing
    // and failed flags and the icon are left out on purpose of the comparison, since
    // TaskRow::setLook can change them on an existing row.
    return std::equal(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(),
                      [](const TaskRowLook& x, const TaskRowLook& y) {
                          return x.id == y.id && x.title == y.title && x.deadline == y.deadline && x.tag == y.tag;
                      });
}

}  // namespace

TasksListView::TasksListView(Environment environment, int maxRows, bool showsHeader, std::function<Date()> now,
                             QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      maxRows_(std::max(0, maxRows)),
      showsHeader_(showsHeader),
      now_(std::move(now)),
      layout_(new QVBoxLayout(this)) {
    const double k = AgendaRowsPresentation::sizeFactor(environment_.appearance.sizeScale().value());
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(qRound(6 * k));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // body_ is still null here, so this first call builds the widgets.
    refresh();
    const ToDoHub& hub = environment_.hub;
    // The callbacks ignore the value they receive and read the whole hub again. Their
    // subscriptions sit in the last declared member, which is destroyed first, before the members
    // that refresh uses.
    observations_.push_back(hub.tasks().addObserver([this](const auto&) { refresh(); }));
    observations_.push_back(hub.sourceState().addObserver([this](const auto&) { refresh(); }));
    observations_.push_back(hub.failedCompletionID().addObserver([this](const auto&) { refresh(); }));
    observations_.push_back(hub.addCompletingObserver([this](const auto&) { refresh(); }));
}

TasksListView::~TasksListView() = default;

void TasksListView::setMaxRows(int maxRows) {
    // The clamped value is compared, so going from 0 to -3 is no change.
    if (std::max(0, maxRows) == maxRows_) return;
    maxRows_ = std::max(0, maxRows);
    refresh();
}

void TasksListView::refresh() {
    // content borrows the raw pointer for the length of the call; the result holds plain values
    // and does not need the calendar afterwards.
    const std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    TasksListContent next = TasksListPresentation::content(
        TasksListPresentation::gather(environment_.hub, now_(), environment_.dispatcher.canOpenSystemSettings()),
        maxRows_, calendar.get());
    // A null body_ means nothing has been built yet, so equal content may not end the call then.
    if (body_ != nullptr && next == content_) return;
    // A completion that starts changes only flags and icon and passes this test. A label going
    // from "Today" to "Overdue" fails it, because the deadline differs, and leads to a rebuild.
    const bool inPlace = body_ != nullptr && sameRows(next, content_) && next.overflow == content_.overflow &&
                         next.empty == content_.empty && next.overdueCount == content_.overdueCount;
    // Must follow the comparisons above, which need both the old and the new content.
    content_ = std::move(next);
    if (inPlace) {
        // sameRows has established equal length and order, so each index names the same to-do in
        // both lists. Keeping the widgets lets the button animate from the old symbol to the new
        // one.
        for (std::size_t index = 0; index < rows_.size(); ++index)
            rows_[index]->setLook(content_.rows[index]);
        return;
    }
    build();
}

QWidget* TasksListView::buildHeader() {
    const AppearanceModel& appearance = environment_.appearance;
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(headerSpacing));
    row->addWidget(new SymbolView(QStringLiteral("checklist"), appearance.scaledFontSize(11),
                                  DesignTokens::textSecondary, header));
    row->addWidget(plainLabel(NimbrelLocalization::text("Tasks"), scaledFont(appearance, 11.5, QFont::DemiBold),
                              DesignTokens::textSecondary, header));
    if (content_.overdueCount >= 1) {
        row->addWidget(new CapsuleTextView(TasksListPresentation::overdueText(content_.overdueCount),
                                           scaledFont(appearance, 10, QFont::DemiBold), DesignTokens::tintError,
                                           DesignTokens::tintError.withOpacity(overdueFillOpacity), header));
    }
    // Takes up the free width, which pushes the button after it to the trailing edge.
    row->addStretch(1);
    // The header owns this button, so openButton_ becomes invalid with the header and build has to
    // reset it.
    openButton_ = new IslandIconButton(appearance, environment_.frames, QStringLiteral("arrow.up.forward"),
                                       NimbrelLocalization::text("Open Tasks App"), false, header);
    openButton_->setOpacity(openButtonOpacity);
    connect(openButton_, &QAbstractButton::clicked, this, [this] { openTasks(); });
    row->addWidget(openButton_);
    return header;
}

// Replaces header and body as a whole from content_ and openFound_. It does not read the hub, so
// content_ must be up to date before the call.
void TasksListView::build() {
    const AppearanceModel& appearance = environment_.appearance;
    for (QWidget* old : {header_, body_}) {
        if (old == nullptr) continue;
        // A button being clicked may be in what goes: delete it once its click is over.
        old->hide();
        // The object lives until control returns to the event loop; being hidden, it takes up no
        // room in the layout meanwhile.
        old->deleteLater();
    }
    // The old widgets go away later, so the pointers are cleared now; the accessors then return
    // null for parts that the new build leaves out.
    header_ = nullptr;
    openButton_ = nullptr;
    rows_.clear();
    overflow_ = nullptr;
    empty_ = nullptr;
    noApplication_ = nullptr;
    if (showsHeader_) {
        header_ = buildHeader();
        layout_->addWidget(header_);
    }
    body_ = new QWidget(this);
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(layout_->spacing());
    const double k = AgendaRowsPresentation::sizeFactor(appearance.sizeScale().value());
    // openFound_ is kept outside content_, so the message survives rebuilds caused by changes in
    // the hub.
    if (!openFound_) {
        noApplication_ =
            noApplicationLabel(appearance, NimbrelLocalization::text("No application for task lists"), body_);
        stack->addWidget(noApplication_);
    }
    if (content_.empty) {
        const TasksEmptyPresentation& empty = *content_.empty;
        std::function<void()> action;
        // Copies the action instead of referring to content_.empty, which a later refresh replaces
        // while the button may still exist. Without a recovery the function stays empty.
        if (empty.recovery) action = [this, which = empty.recovery->action] { recover(which); };
        empty_ = new AgendaStatusRow(appearance, environment_.frames, environment_.continuousClock, empty.symbol,
                                     empty.text, empty.tint,
                                     empty.recovery ? std::optional(empty.recovery->title) : std::nullopt,
                                     empty.recovery ? empty.recovery->symbol : QString(), empty.isLoading,
                                     std::move(action), emptyLabelStyle(appearance), body_);
        stack->addWidget(empty_);
    }
    for (const TaskRowLook& look : content_.rows) {
        // The callback holds its own copy of the id, because content_ is replaced even when the
        // rows stay. The copy remains right, since rows are kept only if their ids match.
        auto* row = new TaskRow(
            appearance, environment_.frames, look,
            [this, id = look.id] { environment_.dispatcher.perform(TasksListPresentation::completeAction(id)); },
            body_);
        stack->addWidget(row);
        rows_.push_back(row);
    }
    if (content_.overflow > 0) {
        overflow_ = plainLabel(TasksListPresentation::overflowText(content_.overflow), systemFont(11, QFont::Medium),
                               DesignTokens::textTertiary, body_);
        // Repeats the button width used in TaskRow.cpp and adds the gap: a factor of 1 indents by
        // 28 + 9 = 37, a factor of 1.5 by 42 + 9 = 51.
        overflow_->setContentsMargins(qRound(std::max(28.0, 28 * k) + completeButtonSpacing), 0, 0, 0);
        stack->addWidget(overflow_);
    }
    layout_->addWidget(body_);
}

void TasksListView::recover(TasksRecoveryAction action) {
    ActionDispatcher& dispatcher = environment_.dispatcher;
    switch (action) {
    case TasksRecoveryAction::openSourcesSettings:
        dispatcher.openSourcesSettings();
        return;
    // Goes through the view's own openTasks rather than straight to the dispatcher, so that the
    // outcome is recorded as it is for the header's button.
    case TasksRecoveryAction::openTasks:
        openTasks();
        return;
    case TasksRecoveryAction::openSystemSettings:
        dispatcher.openSystemSettings();
        return;
    case TasksRecoveryAction::retry:
        dispatcher.refreshTasks();
        return;
    }
}

void TasksListView::openTasks() {
    const bool found = environment_.dispatcher.openTasks();
    // Only a changed outcome rebuilds: the first failure adds the message, a second one leaves it
    // alone, and the next success removes it.
    if (found == openFound_) return;
    openFound_ = found;
    // Calls build directly because refresh compares content alone and would return early when just
    // openFound_ has changed.
    build();
}

}  // namespace nimbrel
