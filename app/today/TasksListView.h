#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "app/today/TasksListPresentation.h"
#include "core/concurrency/Subscription.h"

class QLabel;
class QVBoxLayout;

namespace nimbrel {

class ActionDispatcher;
class AppearanceModel;
class AgendaStatusRow;
class FrameClock;
class IslandIconButton;
class TaskRow;
class ToDoHub;
class TimeSource;

// The to-do block of the Today page: the header ("Tasks", the overdue count, "Open Tasks App"), the first
// to-dos of the hub's display order as rows with their complete buttons, "+N more" for the rest, or,
// when the hub lists none, one line that says why with a recovery button where one helps. An "Open" that
// finds no application for task lists says so in a line above the rows until an "Open" succeeds.
// Everything it shows comes from the hub; every action goes through the dispatcher. A row whose completion starts or
// fails changes in place; other changes build the rows again.
class TasksListView : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        const AppearanceModel& appearance;
        FrameClock& frames;
        const TimeSource& continuousClock;
        ActionDispatcher& dispatcher;
        const ToDoHub& hub;
    };

    // `now` is read at every build (deadline labels count from it).
    TasksListView(Environment environment, int maxRows, bool showsHeader, std::function<Date()> now,
                  QWidget* parent = nullptr);
    ~TasksListView() override;

    // Reads the hub and the clock again (the page's 30-second tick).
    void refresh();
    void setMaxRows(int maxRows);

    const TasksListContent& content() const { return content_; }
    const std::vector<TaskRow*>& rows() const { return rows_; }
    QLabel* overflowLine() const { return overflow_; }
    AgendaStatusRow* emptyLine() const { return empty_; }
    IslandIconButton* openButton() const { return openButton_; }
    // The line saying that no application opens task lists; null while none is shown.
    QLabel* noApplicationLine() const { return noApplication_; }

private:
    QWidget* buildHeader();
    void build();
    void recover(TasksRecoveryAction action);
    void openTasks();

    Environment environment_;
    int maxRows_;
    bool showsHeader_;
    std::function<Date()> now_;
    TasksListContent content_;
    QVBoxLayout* layout_;
    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    std::vector<TaskRow*> rows_;
    QLabel* overflow_ = nullptr;
    AgendaStatusRow* empty_ = nullptr;
    IslandIconButton* openButton_ = nullptr;
    QLabel* noApplication_ = nullptr;
    // Whether the last "Open" found an application for task lists; true before the first.
    bool openFound_ = true;
    std::vector<Subscription> observations_;
};

}  // namespace nimbrel
