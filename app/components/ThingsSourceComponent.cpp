#include "app/components/ThingsSourceComponent.h"

#include <memory>
#include <utility>

#include "app/calendar/CurrentCalendar.h"
#include "app/services/AppleScriptRunner.h"
#include "app/shell/ActionTargets.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/HUDStore.h"
#include "app/sources/SourceCoordinator.h"
#include "app/todos/TaskDueClock.h"
#include "app/todos/TaskListThingsProvider.h"
#include "app/todos/ThingsProvider.h"
#include "app/todos/ThingsSource.h"
#include "platform/ClientSet.h"
#include "platform/SerialThreadExecutor.h"
#include "platform/WorkspaceClientChooser.h"
#include "platform/WorkspaceEventsClientChooser.h"
#include "platform/eds/TaskListStoreClientChooser.h"
#include "platform/simulated/SimulatedAppleScriptEngine.h"

namespace nimbrel {

namespace {

// The provider the source reads through, and what the component keeps of its backend: the store, whose
// changes refresh the list; or the simulated application's script runner, stopped at shutdown.
struct ThingsBackendParts {
    std::shared_ptr<ThingsProviding> provider;
    std::shared_ptr<TaskListStoreClient> store;
    std::shared_ptr<AppleScriptRunner> runner;
};

class ThingsSourceComponent final : public AppComponent, public ToDoActionTarget {
public:
    ThingsSourceComponent(std::shared_ptr<ThingsSource> source, ThingsBackendParts parts, AppEnvironment& root)
        : source_(std::move(source)), parts_(std::move(parts)), root_(root) {}

    void wire() override {
        if (const auto coordinator = root_.registry().lookup<SourceCoordinator>()) {
            coordinator->registerSource(source_, false);
        }
        const std::weak_ptr<ThingsSource> source = source_;
        const std::shared_ptr<WorkspaceEventsClient> workspace = root_.clients().obtain<WorkspaceEventsClient>();
        source_->noteFrontmostApplication(workspace->frontmostApplication());
        workspaceObservation_ = workspace->observe([source, events = std::weak_ptr(workspace)](WorkspaceEvent event) {
            const auto things = source.lock();
            const auto client = events.lock();
            if (!things || !client) return;
            if (event == WorkspaceEvent::applicationActivated)
                things->noteFrontmostApplication(client->frontmostApplication());
            if (event == WorkspaceEvent::didWake) things->noteWake();
        });
        // A quiet refresh whenever the person opens the island.
        expansionObservation_ = root_.store().addUserExpansionObserver([source] {
            if (const auto things = source.lock()) things->refresh(false);
        });
        // A to-do peek that waited (behind the open island, say) is shown only while it is still true.
        presentationCheck_ = root_.store().addPresentationValidator([source](const HUDEvent& event) {
            const auto things = source.lock();
            return !things || things->peekStillTrue(event);
        });
        if (parts_.store) {
            storeObservation_ = parts_.store->observeChanges([source] {
                if (const auto things = source.lock()) things->noteStoreChanged();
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
    std::shared_ptr<ThingsSource> source_;
    ThingsBackendParts parts_;
    AppEnvironment& root_;
    Subscription workspaceObservation_;
    Subscription expansionObservation_;
    Subscription presentationCheck_;
    Subscription storeObservation_;
};

// The task lists of the calendar store where the client set has them (every desktop run, whether the
// store is there or not); else, in a simulated run, the simulated to-do application, whose scripts run on
// a serial thread of their own and answer on the main executor.
ThingsBackendParts thingsBackendParts(ClientSet& clients, WorkspaceClient& workspace,
                                      const AppEnvironmentPlatform& platform, const TaskDueClock& dueClock) {
    ThingsBackendParts parts;
    if ((parts.store = clients.obtain<TaskListStoreClient>())) {
        parts.provider =
            std::make_shared<TaskListThingsProvider>(parts.store, dueClock, *platform.mainExecutor, workspace);
        return parts;
    }
    const ClientContext& context = clients.context();
    parts.runner = std::make_shared<AppleScriptRunner>(
        std::make_shared<SimulatedAppleScriptEngine>(context.system, *context.timeSource, context.mainExecutor),
        std::make_shared<SerialThreadExecutor>(), *platform.mainExecutor);
    parts.provider = std::make_shared<ThingsProvider>(parts.runner, workspace, *platform.wallClock);
    return parts;
}

}  // namespace

ComponentFactory thingsSourceComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        const AppEnvironmentPlatform& platform = root.platform();
        const std::shared_ptr<WorkspaceClient> workspace = root.clients().obtain<WorkspaceClient>();
        const TaskDueClock dueClock(*platform.wallClock, currentCalendar);
        ThingsBackendParts parts = thingsBackendParts(root.clients(), *workspace, platform, dueClock);
        auto source = ThingsSource::create(*platform.timeSource, dueClock, *platform.mainExecutor, parts.provider);
        root.registry().provide<ThingsSource>(source);
        root.registry().provide<const ThingsHub>(std::shared_ptr<const ThingsHub>(source, &source->hub()));
        auto component = std::make_shared<ThingsSourceComponent>(std::move(source), std::move(parts), root);
        root.registry().provide<ToDoActionTarget>(component);
        return component;
    };
}

}  // namespace nimbrel
