#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "app/design/AnimatedValue.h"
#include "app/today/TodayAgendaPresentation.h"
#include "core/concurrency/Subscription.h"
#include "core/time/Duration.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace nimbrel {

class ActionDispatcher;
class AgendaEventChip;
class AgendaStatusRow;
class AppearanceModel;
class CalendarGlanceView;
class CalendarHub;
class CalendarQuickAddView;
class FrameClock;
class HUDPreferencesModel;
class HUDStore;
class IslandIconButton;
class TasksListView;
class ToDoHub;
class TimeSource;
class WallClock;

// What the Today page reads and acts through. The models outlive the page.
struct TodayPageEnvironment {
    HUDStore& store;
    const AppearanceModel& appearance;
    ActionDispatcher& dispatcher;
    FrameClock& frames;
    // The program's continuous clock.
    const TimeSource& continuousClock;
    // Its reading is the page's now, taken at every tick.
    const WallClock& wallClock;
    // Absent: calendar colours on.
    const HUDPreferencesModel* preferences = nullptr;
    // Absent: the calendar reads as switched off.
    const CalendarHub* calendarHub = nullptr;
    // Absent: no to-do block.
    const ToDoHub* toDoHub = nullptr;
    // Calls its handler every 30 s while the returned keeper lives.
    std::function<std::shared_ptr<void>(std::function<void()>)> startTicks;
};

// The Today page: the day's agenda as a two-column grid (the date tile with the page controls, a chip
// per remaining event, "+N more", the next day's first event), a status row that says why no event is
// left, or, while the user adds an event, the date tile above the quick-add form; then, while the to-do
// source is on, a divider and the to-do list. "New event" opens the form, or asks for what opening it
// needs (the Sources settings, calendar access, which opens the form once granted, or the desktop's settings).
// The controls show while the pointer is over the page, the island takes keys or the form is open. An event,
// "+N more" or "Open Calendar" that finds no calendar application says so in a line above the agenda until
// one opens. The page reads its now from the wall clock every 30 s and at every change of what it shows.
class AgendaView : public QWidget {
    Q_OBJECT
public:
    static constexpr Duration refreshPeriod = Duration::seconds(30);

    explicit AgendaView(TodayPageEnvironment environment, QWidget* parent = nullptr);
    ~AgendaView() override;

    // Reads the hubs and the clock again.
    void refresh();
    // "New event" or "Cancel new event".
    void toggleQuickAdd();

    const AgendaQuickAddToggle& quickAdd() const { return quickAdd_; }
    const AgendaGrid& grid() const { return grid_; }
    bool controlsShown() const;
    // The parts of the present build; absent where the page shows none.
    CalendarQuickAddView* quickAddForm() const { return form_; }
    TasksListView* tasksList() const { return tasks_; }
    AgendaStatusRow* statusRow() const { return status_; }
    const std::vector<AgendaEventChip*>& eventChips() const { return chips_; }
    IslandIconButton* quickAddButton() const { return quickAddButton_; }
    IslandIconButton* openCalendarButton() const { return openCalendarButton_; }
    // The line saying that no calendar application opens; null while none is shown.
    QLabel* noApplicationLine() const { return noApplication_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Date now() const;
    CalendarHub::SourceState sourceState() const;
    void sourceStateChanged();
    void buildCalendar();
    QWidget* buildControls(QWidget* parent);
    QWidget* buildMasonry(QWidget* parent);
    QWidget* buildStatus(QWidget* parent);
    QWidget* buildCell(const AgendaCell& cell, QWidget* parent);
    void followTasksSource();
    void refreshControls();
    void fadeControls(double opacity);
    void openCalendar();
    void performStatusAction(AgendaStatusAction action);
    void formClosed();

    TodayPageEnvironment environment_;
    AgendaQuickAddToggle quickAdd_;
    AgendaGrid grid_;
    std::optional<AgendaStatus> statusShown_;
    bool built_ = false;
    bool hovering_ = false;
    QVBoxLayout* layout_;
    QWidget* calendar_ = nullptr;
    CalendarQuickAddView* form_ = nullptr;
    AgendaStatusRow* status_ = nullptr;
    std::vector<AgendaEventChip*> chips_;
    std::vector<CalendarGlanceView*> tiles_;
    QWidget* controls_ = nullptr;
    IslandIconButton* quickAddButton_ = nullptr;
    IslandIconButton* openCalendarButton_ = nullptr;
    QLabel* noApplication_ = nullptr;
    // Whether the last opening of the calendar application found one; true before the first.
    bool calendarOpenFound_ = true;
    QWidget* divider_ = nullptr;
    TasksListView* tasks_ = nullptr;
    AnimatedValue controlsOpacity_;
    CalendarHub::SourceState lastState_;
    std::vector<Subscription> observations_;
    std::shared_ptr<void> ticks_;
};

}  // namespace nimbrel
