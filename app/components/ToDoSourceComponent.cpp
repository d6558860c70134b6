#include "app/components/ToDoSourceComponent.h"

#include <memory>
#include <utility>

#include "app/calendar/CurrentCalendar.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/simulated/ScriptedToDoProvider.h"
#include "app/sources/SourceCoordinator.h"
#include "app/todos/TaskDueClock.h"
#include "app/todos/TaskListToDoProvider.h"
#include "app/todos/ToDoSource.h"
#include "platform/ClientSet.h"
#include "platform/eds/TaskListStoreClientChooser.h"
#include "platform/executors/SerialThreadExecutor.h"
#include "platform/simulated/ScriptRunner.h"
#include "platform/simulated/SimulatedScriptEngine.h"
#include "platform/workspace/WorkspaceClientChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

// The provider the source reads through, and what the component keeps of its backend: the store, whose
// changes refresh the list; or the simulated application's script runner, stopped at shutdown.
struct ToDoBackendParts {
    std::shared_ptr<ToDoProviding> provider;
    std::shared_ptr<TaskListStoreClient> store;
    std::shared_ptr<ScriptRunner> runner;
};

class ToDoSourceComponent final : public AppComponent, public ToDoActionTarget {
public:
    ToDoSourceComponent(std::shared_ptr<ToDoSource> source, ToDoBackendParts parts, AppEnvironment& root)
        : source_(std::move(source)), parts_(std::move(parts)), root_(root) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        const std::weak_ptr<ToDoSource> source = source_;
        const std::shared_ptr<WorkspaceEventsClient> workspace = root_.clients().obtain<WorkspaceEventsClient>();
        source_->noteFrontmostApplication(workspace->frontmostApplication());
        workspaceObservation_ = workspace->observe([source, events = std::weak_ptr(workspace)](WorkspaceEvent event) {
            const auto toDos = source.lock();
            const auto client = events.lock();
            if (!toDos || !client) return;
            if (event == WorkspaceEvent::applicationActivated)
                toDos->noteFrontmostApplication(client->frontmostApplication());
            if (event == WorkspaceEvent::didWake) toDos->noteWake();
        });
        // A quiet refresh whenever the person opens the island.
        expansionObservation_ = root_.store().addUserExpansionObserver([source] {
            if (const auto toDos = source.lock()) toDos->refresh(false);
        });
        // A to-do peek that waited (behind the open island, say) is shown only while it is still true.
        presentationCheck_ = root_.store().addPresentationValidator([source](const HUDEvent& event) {
            const auto toDos = source.lock();
            return !toDos || toDos->peekStillTrue(event);
        });
        if (parts_.store) {
            storeObservation_ = parts_.store->observeChanges([source] {
                if (const auto toDos = source.lock()) toDos->noteStoreChanged();
            });
        }
    }

    // The script thread falls quiet while the main loop still turns, so every reply it owes is delivered.
    void shutdown() override {
        if (parts_.runner) {
            parts_.runner->stop();
        }
    }

    // --- ToDoActionTarget ----------------------------------------------------------------------------------
    void completeTask(const std::string& taskID) override { source_->completeTask(taskID); }
    bool openTasksApp() override { return source_->provider().openToday(); }
    void refreshTasks() override { source_->refresh(true); }

private:
    std::shared_ptr<ToDoSource> source_;
    ToDoBackendParts parts_;
    AppEnvironment& root_;
    Subscription workspaceObservation_;
    Subscription expansionObservation_;
    Subscription presentationCheck_;
    Subscription storeObservation_;
};

// The task lists of the calendar store where the client set has them (every desktop run, whether the
// store is there or not); else, in a simulated run, the simulated to-do application, whose scripts run on
// a serial thread of their own and answer on the main executor.
ToDoBackendParts toDoBackendParts(ClientSet& clients, WorkspaceClient& workspace,
                                  const AppEnvironmentPlatform& platform, const TaskDueClock& dueClock) {
    ToDoBackendParts parts;
    if ((parts.store = clients.obtain<TaskListStoreClient>())) {
        parts.provider =
            std::make_shared<TaskListToDoProvider>(parts.store, dueClock, *platform.mainExecutor, workspace);
        return parts;
    }
    const ClientContext& context = clients.context();
    parts.runner = std::make_shared<ScriptRunner>(
        std::make_shared<SimulatedScriptEngine>(context.system, *context.timeSource, context.mainExecutor),
        std::make_shared<SerialThreadExecutor>(), *platform.mainExecutor);
    parts.provider = std::make_shared<ScriptedToDoProvider>(parts.runner, workspace, *platform.wallClock);
    return parts;
}

}  // namespace

ComponentFactory toDoSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        const std::shared_ptr<WorkspaceClient> workspace = root.clients().obtain<WorkspaceClient>();
        const TaskDueClock dueClock(*platform.wallClock, currentCalendar);
        ToDoBackendParts parts = toDoBackendParts(root.clients(), *workspace, platform, dueClock);
        auto source = ToDoSource::create(*platform.timeSource, dueClock, *platform.mainExecutor, parts.provider);
        root.registry().provide<ToDoSource>(source);
        root.registry().provide<const ToDoHub>(std::shared_ptr<const ToDoHub>(source, &source->hub()));
        auto component = std::make_shared<ToDoSourceComponent>(std::move(source), std::move(parts), root);
        root.registry().provide<ToDoActionTarget>(component);
        return component;
    };
}

}  // namespace nimbrel
