#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QWidget>

#include "app/today/QuickAddPresentation.h"
#include "core/concurrency/Subscription.h"
#include "core/events/CalendarContent.h"

class QComboBox;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class CalendarHub;
class FrameClock;
class HUDStore;
class IslandPillButton;
class SymbolView;

// The small form that adds a timed event to a calendar without leaving the island: a title, a start and
// an end (the start proposed at the next quarter hour, an hour long; moving the start carries the end
// along), the writable calendar to write to (the default one first) and an optional location. While it
// is on screen the island is in text entry: it keeps keyboard focus, the arrow keys stay with the
// fields, and Escape (or another page) cancels the form. Saving hands a draft to the dispatcher, which
// creates the event in the store; a success ends the text entry and closes the form, a failure keeps
// the input and shows one sentence. Calendar names are outside text, shown as plain text.
class CalendarQuickAddView : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        HUDStore& store;
        // Absent, no calendar takes events.
        const CalendarHub* hub;
        ActionDispatcher& dispatcher;
        const AppearanceModel& appearance;
        FrameClock& frames;
    };

    // Proposes its dates from `now`; `close` is called when the form closes itself (saved or cancelled).
    CalendarQuickAddView(Environment environment, Date now, std::function<void()> close, QWidget* parent = nullptr);
    ~CalendarQuickAddView() override;

    void save();
    void cancel();

    // The form's state, for the tests and the agenda.
    QuickAddInputs inputs() const;
    std::optional<CalendarMutationError> saveError() const { return saveError_; }
    QLineEdit* titleField() const { return title_; }
    QLineEdit* locationField() const { return location_; }
    QDateTimeEdit* startField() const { return start_; }
    QDateTimeEdit* endField() const { return end_; }
    QComboBox* calendarMenu() const { return calendars_; }
    IslandPillButton* saveButton() const { return saveButton_; }
    IslandPillButton* cancelButton() const { return cancelButton_; }
    QLabel* errorLine() const { return errorText_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class ColorDot;

    void beginEditing();
    void startChanged(Date start);
    void calendarsChanged();
    void fillCalendarMenu();
    void refreshSaveButton();
    void showError(std::optional<CalendarMutationError> error);
    void finish(const std::variant<CalendarContent, CalendarMutationError>& result);
    // The form is done: its clean-up, then the owner's close.
    void closeForm();
    bool isSaving() const;
    QWidget* titleRow();
    QWidget* dateRow(const QString& label, QDateTimeEdit*& field);
    QWidget* calendarRow();
    QWidget* locationRow();
    QWidget* actionRow();

    Environment environment_;
    std::function<void()> close_;
    QuickAddMetrics metrics_;
    Date startDate_;
    Date endDate_;
    std::vector<CalendarDescriptor> writable_;
    std::optional<std::string> selectedCalendarID_;
    std::optional<CalendarMutationError> saveError_;
    bool editing_ = false;
    QLineEdit* title_ = nullptr;
    QLineEdit* location_ = nullptr;
    QDateTimeEdit* start_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QComboBox* calendars_ = nullptr;
    ColorDot* calendarDot_ = nullptr;
    SymbolView* noCalendarSymbol_ = nullptr;
    QLabel* noCalendar_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* errorText_ = nullptr;
    // The cancel and save buttons' row; a new save button takes the old one's place at its end.
    QWidget* actionRow_ = nullptr;
    QHBoxLayout* actionLayout_ = nullptr;
    IslandPillButton* saveButton_ = nullptr;
    IslandPillButton* cancelButton_ = nullptr;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
