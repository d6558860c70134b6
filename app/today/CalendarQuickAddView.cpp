/*
 * Draws and runs the form that adds a calendar event: rows for title, dates, calendar and
 * location, an error line and two buttons. The constructor builds and wires the rows; showing the
 * form claims text entry from the store and picks a calendar. Date edits land in startDate_ and
 * endDate_, and inputs() joins these with the field texts into the value that enabling Save,
 * refusing and drafting work from. Saving is answered through finish(), which shows the error or
 * closes the form. While editing_ is set, the form owes the store an end of text entry, paid in
 * closeForm() or the destructor.
 */
#include "app/today/CalendarQuickAddView.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/calendar/CalendarDate.h"
#include "app/calendar/CalendarHub.h"
#include "app/design/AppearanceModel.h"
#include "app/design/ContinuousRoundedRect.h"
#include "app/design/DesignTokens.h"
#include "app/design/IslandPillButton.h"
#include "app/design/NimbrelLocalization.h"
#include "app/design/QtColor.h"
#include "app/design/ScaledFont.h"
#include "app/design/TimeOfDayFormat.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/HUDStore.h"
#include "app/today/CapsuleTextView.h"
#include "app/today/PlainLabel.h"

namespace nimbrel {

namespace {

using NimbrelLocalization::text;

constexpr double fieldFillOpacity = 0.055;
constexpr double outlineOpacity = 0.07;
constexpr double outlineWidth = 0.5;
constexpr double fieldPadding = 8;
constexpr double dotDiameter = 6;

// Rounds to the nearest millisecond, the finest step QDateTime holds: 1.9996 s becomes 2000 ms,
// where a plain cast would cut it to 1999. The result is in local time, which is what the date
// fields show.
QDateTime toDateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::llround(CalendarDate::secondsSince1970(date) * 1000)));
}

// The way back from toDateTime. The milliseconds are divided as a double, so 1500 ms stays 1.5 s,
// and the offset is taken off because Date counts from its own reference date and not from 1970.
Date fromDateTime(const QDateTime& dateTime) {
    return Date{static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000 - CalendarDate::referenceDateSince1970};
}

// A style sheet takes its colours as text: red, green and blue go in as integers from 0 to 255,
// the alpha as a fraction from 0 to 1.
QString rgba(RGBAColor color) {
    const QColor qt = toQColor(color);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qt.red()).arg(qt.green()).arg(qt.blue()).arg(qt.alphaF());
}

// Sets three text roles because different kinds of widget read different ones. The style sheets in
// this form set no text colour, so the palette decides it; the placeholder keeps its own fainter
// colour.
void colour(QWidget* widget, RGBAColor color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    palette.setColor(QPalette::Text, toQColor(color));
    palette.setColor(QPalette::ButtonText, toQColor(color));
    palette.setColor(QPalette::PlaceholderText, toQColor(DesignTokens::textTertiary));
    widget->setPalette(palette);
}

// Passing the owner to the layout's constructor installs it there, so an owner must not have a
// layout yet. The margins are zeroed because the style would otherwise add its own.
QHBoxLayout* bareRow(QWidget* owner, double spacing) {
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(std::lround(spacing)));
    return row;
}

// The layout of a framed row: the fields' padding at both ends.
QHBoxLayout* framedRow(QWidget* frame, double spacing) {
    // The top and bottom margins stay at zero, so the frame's minimum height sets the row's height
    // and the content is centred in it.
    auto* row = bareRow(frame, spacing);
    row->setContentsMargins(static_cast<int>(fieldPadding), 0, static_cast<int>(fieldPadding), 0);
    return row;
}

// The faint rounded background of the title, date, calendar and location rows.
class FieldFrame : public QWidget {
public:
    FieldFrame(double radius, double minimumHeight, QWidget* parent) : QWidget(parent), radius_(radius) {
        // Rounded up, so that a fractional scaled height never makes the row shorter than asked:
        // 25.2 gives 26.
        setMinimumHeight(static_cast<int>(std::ceil(minimumHeight)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath path;
        const QRectF bounds = rect();
        // The radius is held to half the shorter side, past which the corners would overlap: a 100
        // by 20 frame gets at most 10.
        const double radius = std::min(radius_, std::min(bounds.width(), bounds.height()) / 2);
        ContinuousRoundedRect::add(path, bounds, radius, radius);
        painter.fillPath(path, toQColor(RGBAColor::white(1, fieldFillOpacity)));
    }

private:
    double radius_;
};

QLineEdit* textField(const QString& placeholder, const QFont& font, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(placeholder);
    // The field has no caption beside it, so the placeholder also serves as its name for assistive
    // tools, which still need one once text hides the placeholder.
    field->setAccessibleName(placeholder);
    field->setFont(font);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    colour(field, DesignTokens::textPrimary);
    return field;
}

}  // namespace

// A dot in the selected calendar's colour.
class CalendarQuickAddView::ColorDot : public QWidget {
public:
    explicit ColorDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(static_cast<int>(dotDiameter), static_cast<int>(dotDiameter));
    }
    void setColor(RGBAColor color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(color_));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    // Stands until the first setColor(), which fillCalendarMenu() makes before the constructor
    // returns.
    RGBAColor color_ = DesignTokens::tintTimer;
};

// endDate_ is worked out from startDate_, so the class must declare startDate_ first: members are
// initialised in the order of their declaration, whatever the order written here.
CalendarQuickAddView::CalendarQuickAddView(Environment environment, Date now, std::function<void()> close,
                                           QWidget* parent)
    : QWidget(parent),
      environment_(environment),
      close_(std::move(close)),
      metrics_(QuickAddPresentation::metrics(environment.appearance.sizeScale().value())),
      startDate_(QuickAddPresentation::defaultStart(now)),
      endDate_(QuickAddPresentation::defaultEnd(startDate_)) {
    setAccessibleName(text("New event"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without a hub writable_ stays empty, and the calendar row then shows its warning in place of
    // the menu.
    if (environment_.hub != nullptr) {
        writable_ = QuickAddPresentation::writableCalendars(environment_.hub->calendarDescriptors().value());
    }
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(std::lround(metrics_.padding));
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(std::lround(metrics_.spacing)));
    column->addWidget(titleRow());
    column->addWidget(dateRow(text("Starts"), start_));
    column->addWidget(dateRow(text("Ends"), end_));
    column->addWidget(calendarRow());
    column->addWidget(locationRow());
    errorRow_ = new QWidget(this);
    auto* error = bareRow(errorRow_, 6);
    const QFont errorFont = scaledFont(environment_.appearance, 10.5, QFont::Medium);
    error->addWidget(new SymbolView(QStringLiteral("exclamationmark.circle.fill"),
                                    environment_.appearance.scaledFontSize(10.5), DesignTokens::tintWarning, errorRow_),
                     0, Qt::AlignVCenter);
    errorText_ = plainLabel(QString(), errorFont, DesignTokens::tintWarning, errorRow_);
    errorText_->setWordWrap(true);
    // Room for two lines of wrapped text, rounded up so the second is not clipped: a line spacing
    // of 14.3 gives 29. A longer message is cut off there.
    errorText_->setMaximumHeight(static_cast<int>(std::ceil(2 * QFontMetricsF(errorFont).lineSpacing())));
    error->addWidget(errorText_, 1);
    // An explicit hide keeps the row out of sight when the form itself is shown; showError() alone
    // brings it back.
    errorRow_->hide();
    column->addWidget(errorRow_);
    column->addWidget(actionRow());

    // The fields get their first values before their signals are connected, so filling them does
    // not run the change handlers. The end's minimum is set before its value, as the field bounds
    // a value by the range it has at that moment.
    start_->setDateTime(toDateTime(startDate_));
    end_->setMinimumDateTime(
        toDateTime(Date{startDate_.secondsSinceReferenceDate + QuickAddPresentation::shortestLength}));
    end_->setDateTime(toDateTime(endDate_));
    connect(start_, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { startChanged(fromDateTime(value)); });
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        endDate_ = fromDateTime(value);
        refreshSaveButton();
    });
    connect(title_, &QLineEdit::textChanged, this, [this] { refreshSaveButton(); });
    connect(title_, &QLineEdit::returnPressed, this, [this] { save(); });
    // Both observers touch widgets, so they are added once the rows exist. Having them only with a
    // hub is also what lets calendarsChanged() use the hub without a check.
    if (const CalendarHub* hub = environment_.hub) {
        observations_.push_back(hub->calendarDescriptors().addObserver([this](const auto&) { calendarsChanged(); }));
        observations_.push_back(hub->mutationState().addObserver([this](const auto&) { refreshSaveButton(); }));
    }
    // These two calls need the rows above: the menu from calendarRow(), the texts that inputs()
    // reads, and the layout from actionRow() that receives the save button.
    fillCalendarMenu();
    refreshSaveButton();
}

CalendarQuickAddView::~CalendarQuickAddView() {
    // The observations are dropped before the mutation state is cleared, because that change would
    // otherwise reach refreshSaveButton() on a form that is being destroyed.
    observations_.clear();
    // True here when the form is deleted without closeForm(), for example along with its parent.
    // The store is then released, but close_ is not called.
    if (editing_) {
        environment_.store.endTextEntry();
        environment_.dispatcher.clearCalendarMutationState();
    }
}

QWidget* CalendarQuickAddView::titleRow() {
    auto* frame = new FieldFrame(metrics_.rowRadius, metrics_.rowHeight, this);
    auto* row = framedRow(frame, 7);
    row->addWidget(new SymbolView(QStringLiteral("text.cursor"), environment_.appearance.scaledFontSize(11),
                                  DesignTokens::textTertiary, frame));
    title_ = textField(text("Event title"), scaledFont(environment_.appearance, 12.5, QFont::Medium), frame);
    row->addWidget(title_, 1);
    return frame;
}

// The new field is handed back through the reference, so one function builds both rows and fills
// start_ or end_ for the constructor to use.
QWidget* CalendarQuickAddView::dateRow(const QString& label, QDateTimeEdit*& field) {
    auto* frame = new FieldFrame(metrics_.rowRadius, metrics_.rowHeight, this);
    auto* row = framedRow(frame, 8);
    QLabel* caption =
        plainLabel(label, scaledFont(environment_.appearance, 10.5, QFont::Medium), DesignTokens::textSecondary, frame);
    // Both captions get the same minimum width, so the two date fields begin at the same place
    // although "Starts" and "Ends" differ in length.
    caption->setMinimumWidth(static_cast<int>(std::ceil(metrics_.labelWidth)));
    row->addWidget(caption);
    field = new QDateTimeEdit(frame);
    field->setAccessibleName(label);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setDisplayFormat(TimeOfDayFormat::shortDateTime(QLocale()));
    field->setFont(scaledFont(environment_.appearance, 11.5, QFont::Medium));
    field->setStyleSheet(QStringLiteral("QDateTimeEdit { background: %1; border: none; border-radius: 5px; "
                                        "padding: 1px 6px; }")
                             .arg(rgba(DesignTokens::fillTertiary)));
    colour(field, DesignTokens::textPrimary);
    row->addWidget(field);
    row->addStretch(1);
    return frame;
}

// The calendar and the location have a row each: a calendar's name with its account ("Personal — On This
// Computer") and the location's placeholder are too long to share one at the island's width.
QWidget* CalendarQuickAddView::calendarRow() {
    const AppearanceModel& appearance = environment_.appearance;
    auto* frame = new FieldFrame(metrics_.rowRadius, metrics_.rowHeight, this);
    auto* row = framedRow(frame, 6);

    // The menu with its dot and the warning with its symbol share this one row; fillCalendarMenu()
    // shows one pair and hides the other.
    auto* calendarPicker = new QWidget(frame);
    auto* picker = bareRow(calendarPicker, 5);
    calendarDot_ = new ColorDot(calendarPicker);
    picker->addWidget(calendarDot_);
    calendars_ = new QComboBox(calendarPicker);
    calendars_->setAccessibleName(text("Calendar"));
    calendars_->setFont(scaledFont(appearance, 11.5, QFont::Medium));
    // The width hint comes from six characters and not from the longest entry, so a long calendar
    // name cannot widen the form. The stretch given below still lets the menu fill the row.
    calendars_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    calendars_->setMinimumContentsLength(6);
    calendars_->setStyleSheet(QStringLiteral("QComboBox { background: transparent; border: none; padding: 0 2px; }"));
    colour(calendars_, DesignTokens::textPrimary);
    picker->addWidget(calendars_, 1);
    noCalendar_ = plainLabel(text("No writable calendar"), scaledFont(appearance, 10.5, QFont::Medium),
                             DesignTokens::tintWarning, calendarPicker);
    noCalendarSymbol_ = new SymbolView(QStringLiteral("calendar.badge.exclamationmark"),
                                       appearance.scaledFontSize(10.5), DesignTokens::tintWarning, calendarPicker);
    picker->insertWidget(0, noCalendarSymbol_);
    picker->addWidget(noCalendar_, 1);
    // activated fires for a choice by the user and not for changes made in code, so refilling the
    // menu cannot alter the selection. The menu index serves as an index into writable_ because
    // fillCalendarMenu() adds one item per calendar in the same order.
    connect(calendars_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= writable_.size()) return;
        selectedCalendarID_ = writable_[static_cast<std::size_t>(index)].id;
        calendarDot_->setColor(QuickAddPresentation::selectedCalendarColor(selectedCalendarID_, writable_));
    });
    row->addWidget(calendarPicker, 1);
    return frame;
}

QWidget* CalendarQuickAddView::locationRow() {
    const AppearanceModel& appearance = environment_.appearance;
    auto* frame = new FieldFrame(metrics_.rowRadius, metrics_.rowHeight, this);
    auto* location = framedRow(frame, 5);
    location->addWidget(new SymbolView(QStringLiteral("mappin.and.ellipse"), appearance.scaledFontSize(10),
                                       DesignTokens::textTertiary, frame));
    location_ = textField(text("Location (optional)"), scaledFont(appearance, 11.5, QFont::Normal), frame);
    location->addWidget(location_, 1);
    return frame;
}

QWidget* CalendarQuickAddView::actionRow() {
    actionRow_ = new QWidget(this);
    actionLayout_ = bareRow(actionRow_, 7);
    // The stretch pushes the buttons to the far end. The save button is not made here:
    // refreshSaveButton() appends it after Cancel.
    actionLayout_->addStretch(1);
    cancelButton_ = new IslandPillButton(environment_.appearance, environment_.frames, text("Cancel"),
                                         QStringLiteral("xmark"), false, false, actionRow_);
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] { cancel(); });
    actionLayout_->addWidget(cancelButton_);
    return actionRow_;
}

// Brings the save button in line with the form. While the wanted title is unchanged the button
// stays and just its enabled state is set, so typing in the title does not rebuild it.
void CalendarQuickAddView::refreshSaveButton() {
    const bool saving = isSaving();
    const QString title = text(saving ? "Saving…" : "Save");
    if (saveButton_ == nullptr || saveButton_->title() != title) {
        // The title and symbol are fixed at construction: a new state gets a new button.
        if (saveButton_ != nullptr) {
            // Deletion waits for the event loop because this can run inside the button's own
            // clicked signal, when saving changes the mutation state. Hiding it at once keeps the
            // old and new buttons from showing side by side until then.
            saveButton_->hide();
            saveButton_->deleteLater();
        }
        saveButton_ = new IslandPillButton(environment_.appearance, environment_.frames, title,
                                           saving ? QStringLiteral("clock") : QStringLiteral("checkmark"), true, false,
                                           actionRow_);
        connect(saveButton_, &QAbstractButton::clicked, this, [this] { save(); });
        actionLayout_->addWidget(saveButton_);
    }
    saveButton_->setEnabled(QuickAddPresentation::canSave(inputs()));
}

bool CalendarQuickAddView::isSaving() const {
    return environment_.hub != nullptr &&
           environment_.hub->mutationState().value().phase == CalendarMutationState::Phase::saving;
}

// A snapshot of the form at this moment. The dates come from the members, which the change
// handlers keep in step with the fields, and the texts are converted to UTF-8 as typed.
QuickAddInputs CalendarQuickAddView::inputs() const {
    return {.title = title_->text().toStdString(),
            .location = location_->text().toStdString(),
            .startDate = startDate_,
            .endDate = endDate_,
            .selectedCalendarID = selectedCalendarID_,
            .writableCalendars = writable_,
            .isSaving = isSaving()};
}

void CalendarQuickAddView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A form hidden and shown again in the middle of editing keeps its selection and its text
    // entry; after closeForm() a new show starts afresh.
    if (!editing_) beginEditing();
}

void CalendarQuickAddView::beginEditing() {
    editing_ = true;
    // Clears a result left by an earlier attempt, so this form does not start out in its state.
    environment_.dispatcher.clearCalendarMutationState();
    selectedCalendarID_ = QuickAddPresentation::preferredCalendarID(writable_);
    fillCalendarMenu();
    // The store keeps this handler beyond the call, so it holds a guarded pointer that turns null
    // if the form is deleted first.
    environment_.store.beginTextEntry([view = QPointer<CalendarQuickAddView>(this)] {
        if (view) view->closeForm();
    });
    // The title takes the keys once the form is on screen.
    QTimer::singleShot(0, title_, [field = title_] { field->setFocus(Qt::OtherFocusReason); });
}

void CalendarQuickAddView::startChanged(Date start) {
    // keptEnd() needs the start from before the change as well as the new one, so it is saved
    // before being overwritten.
    const Date old = startDate_;
    startDate_ = start;
    endDate_ = QuickAddPresentation::keptEnd(old, start, endDate_);
    {
        // Raising the minimum can move the field's value by itself. With start going from 10:00 to
        // 15:00 and end at 11:00, the field would jump to the new minimum, and its handler would
        // store that over the endDate_ just computed. The minimum also has to come before the
        // value: with start moved back to 10:00, an 11:00 end would still be held to the old,
        // later minimum.
        const QSignalBlocker quiet(end_);
        end_->setMinimumDateTime(
            toDateTime(Date{start.secondsSinceReferenceDate + QuickAddPresentation::shortestLength}));
        end_->setDateTime(toDateTime(endDate_));
    }
    showError(std::nullopt);
    refreshSaveButton();
}

void CalendarQuickAddView::calendarsChanged() {
    // The order matters: the selection is checked against the new list, and the menu is then
    // filled from both.
    writable_ = QuickAddPresentation::writableCalendars(environment_.hub->calendarDescriptors().value());
    selectedCalendarID_ = QuickAddPresentation::keptSelection(selectedCalendarID_, writable_);
    fillCalendarMenu();
    refreshSaveButton();
}

void CalendarQuickAddView::fillCalendarMenu() {
    const QSignalBlocker quiet(calendars_);
    calendars_->clear();
    int selected = -1;
    for (std::size_t index = 0; index < writable_.size(); ++index) {
        calendars_->addItem(QuickAddPresentation::calendarMenuTitle(writable_[index]));
        if (writable_[index].id == selectedCalendarID_) selected = static_cast<int>(index);
    }
    // Set after the loop even when it is -1, because a combo box makes the first item added to it
    // current by itself. With the second of three calendars selected this is 1; with no match no
    // item is shown as chosen.
    calendars_->setCurrentIndex(selected);
    const bool none = writable_.empty();
    calendars_->setVisible(!none);
    calendarDot_->setVisible(!none);
    noCalendar_->setVisible(none);
    noCalendarSymbol_->setVisible(none);
    calendarDot_->setColor(QuickAddPresentation::selectedCalendarColor(selectedCalendarID_, writable_));
}

// An empty value hides the row and leaves the old sentence in the label, unseen until the next
// error replaces it.
void CalendarQuickAddView::showError(std::optional<CalendarMutationError> error) {
    saveError_ = error;
    if (error) {
        const QString sentence = QuickAddPresentation::errorMessage(*error);
        errorText_->setText(sentence);
        errorRow_->setAccessibleName(sentence);
    }
    errorRow_->setVisible(error.has_value());
}

void CalendarQuickAddView::save() {
    const QuickAddInputs form = inputs();
    // Return in the title field arrives here even while the save button is disabled, so the check
    // is made again and the reason for the refusal is shown. The draft below uses the same
    // snapshot that was checked.
    if (!QuickAddPresentation::canSave(form)) {
        showError(QuickAddPresentation::refusal(form));
        return;
    }
    showError(std::nullopt);
    environment_.dispatcher.createCalendarEvent(
        QuickAddPresentation::draft(form),
        [view = QPointer<CalendarQuickAddView>(this)](std::variant<CalendarContent, CalendarMutationError> result) {
            // The store answers later: the form may have gone since.
            if (view) view->finish(result);
        });
}

void CalendarQuickAddView::finish(const std::variant<CalendarContent, CalendarMutationError>& result) {
    if (const auto* error = std::get_if<CalendarMutationError>(&result)) {
        // After a failure the form stays open with its fields as they were, so the user can
        // correct them or try again.
        showError(*error);
        return;
    }
    closeForm();
}

void CalendarQuickAddView::closeForm() {
    if (editing_) {
        // Reset before the store is released, so a destructor that follows does not release it a
        // second time.
        editing_ = false;
        environment_.store.endTextEntry();
        environment_.dispatcher.clearCalendarMutationState();
    }
    // Stays the last step: the owner may delete the form in this call, so no member may be touched
    // after it.
    close_();
}

void CalendarQuickAddView::cancel() {
    // With no text entry active the store has no handler of this form to run, so the form closes
    // itself directly.
    if (!environment_.store.textEntryIsActive().value()) {
        closeForm();
        return;
    }
    // The store ends the entry, then runs the handler this form gave it, which closes the form.
    environment_.store.escapePressed();
}

void CalendarQuickAddView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the path, so the path is drawn in by half its width to keep the whole
    // line inside the widget: 0.25 on each side, which makes a width of 200 into 199.5.
    const QRectF bounds =
        QRectF(rect()).adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    QPainterPath path;
    const double radius = std::min(metrics_.radius, std::min(bounds.width(), bounds.height()) / 2);
    ContinuousRoundedRect::add(path, bounds, radius, radius);
    painter.fillPath(path, toQColor(DesignTokens::fillQuaternary));
    painter.strokePath(path, QPen(toQColor(RGBAColor::white(1, outlineOpacity)), outlineWidth));
}

}  // namespace nimbrel
