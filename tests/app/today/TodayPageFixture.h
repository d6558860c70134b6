#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calendar/CalendarSource.h"
#include "app/design/AppearanceModel.h"
#include "app/design/FrameClock.h"
#include "app/shell/ActionDispatcher.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/ComponentRegistry.h"
#include "app/today/AgendaView.h"
#include "app/todos/ToDoHub.h"
#include "core/time/ManualTimeSource.h"
#include "core/time/ManualWallClock.h"
#include "platform/simulated/SimulatedSystem.h"
#include "tests/app/shell/HUDStoreFixture.h"
#include "tests/support/FakeSystemAppearance.h"
#include "tests/support/RecordingSoundCueClient.h"
#include "tests/support/RecordingWorkspaceClient.h"

namespace nimbrel::testing_support {

// The calendar as the dispatcher reaches it in the program: the calendar source over the simulated
// store, which accepts events while `accepts` is on.
class TodayCalendarTarget final : public CalendarActionTarget {
public:
    explicit TodayCalendarTarget(std::shared_ptr<CalendarSource> source) : source_(std::move(source)) {}
    bool acceptsEvents() const override { return accepts; }
    void createEvent(const CalendarDraft& draft,
                     std::function<void(std::variant<CalendarContent, CalendarMutationError>)> answer) override {
        source_->createEvent(draft, std::move(answer));
    }
    void clearMutationState() override { source_->clearMutationState(); }

    bool accepts = true;

private:
    std::shared_ptr<CalendarSource> source_;
};

// The to-do source's commands, recorded.
class RecordingTasksTarget final : public ToDoActionTarget {
public:
    void completeTask(const std::string& taskID) override { calls.push_back("complete " + taskID); }
    bool openTasksApp() override {
        calls.push_back("open");
        return opens;
    }
    void refreshTasks() override { calls.push_back("refresh"); }

    std::vector<std::string> calls;
    // Whether the desktop has an application that opens task lists.
    bool opens = true;
};

// The Today page on an open island: a calendar source over the simulated store (calendars "work", the
// default, and the read-only "holidays") on 12 June 2024 in Berlin, a to-do hub the test writes, the
// dispatcher over recording targets, and a 30-second tick the test fires.
class TodayPageFixture : public HUDStoreFixture {
protected:
    TodayPageFixture();
    ~TodayPageFixture() override;

    // Runs the store's and the island's turns, and Qt's, until nothing is left.
    void settleAll();
    // Opens the island as the hot key does.
    void expandIsland();
    void setWallClock(Date date);
    void addEvents(std::vector<CalendarStoreEvent> events);
    void setSizeScale(double scale);
    // The page, built on first use.
    AgendaView& page();
    void tick();

    std::unique_ptr<icu::Calendar> berlin;
    SimulatedSystem system;
    std::shared_ptr<ManualExecutor> storeExecutor = std::make_shared<ManualExecutor>();
    ManualWallClock wallClock;
    RecordingSoundCueClient cues;
    std::shared_ptr<SystemSoundService> cuePlayer = std::make_shared<SystemSoundService>(cues);
    std::shared_ptr<CalendarSource> calendar;
    std::shared_ptr<TodayCalendarTarget> calendarTarget;
    std::shared_ptr<RecordingTasksTarget> tasksTarget = std::make_shared<RecordingTasksTarget>();
    ToDoHub toDos;
    ComponentRegistry owners;
    RecordingWorkspaceClient workspace;
    ActionDispatcher dispatcher{workspace, owners};
    FakeSystemAppearance systemAppearance;
    AppearanceModel appearance{systemAppearance};
    FrameClock frames;
    ManualTimeSource continuousClock;
    std::function<void()> onTick;
    std::unique_ptr<AgendaView> agenda;
};

}  // namespace nimbrel::testing_support
