/*
 * Connects the permission center to the system through a set of callbacks, and to the calendar
 * source through two handlers. The factory makes one list of activation observers, shared by the
 * routes, where observers are added, and the component, which notifies them when Qt reports the
 * application active. Wiring then sets the calendar handlers, which hold the root and the source
 * weakly and do nothing to the source once shutdown has begun. Start, refresh and stop are passed
 * on to the center, and diagnostics read its current statuses.
 */
#include "app/components/PermissionCenterComponent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QGuiApplication>
#include <QObject>

#include "app/calendar/CalendarSource.h"
#include "app/components/ProvidedComponent.h"
#include "app/notifications/LocalNotificationService.h"
#include "app/permissions/PermissionCenter.h"
#include "core/concurrency/Executor.h"
#include "platform/eds/CalendarStoreClientChooser.h"
#include "platform/files/StateStore.h"
#include "platform/workspace/WorkspaceClientChooser.h"

namespace nimbrel {

namespace {

// Maps four access states to three statuses. The undetermined state leaves the switch and takes
// the final return, as would a value outside the listed ones, so an unknown state never counts as
// granted.
PermissionStatus calendarPermission(CalendarStoreClient::Access access) {
    switch (access) {
    // A store that asks no permission and has not answered yet refuses nothing: its state is the source's.
    case CalendarStoreClient::Access::starting:
    case CalendarStoreClient::Access::authorized:
        return PermissionStatus::authorized;
    case CalendarStoreClient::Access::denied:
        return PermissionStatus::denied;
    case CalendarStoreClient::Access::notDetermined:
        break;
    }
    return PermissionStatus::notDetermined;
}

// Where the state file keeps that calendar access was granted in a run.
const QString calendarGrantKey = QStringLiteral("permissions.calendarAccessGranted");

// `activations` tells each time the application becomes the active one.
PermissionCenter::Routes permissionRoutes(AppEnvironment& root, std::shared_ptr<ObserverList<void()>> activations) {
    // Looked up when the routes are built, so the notification service has to be registered before
    // this component is made; otherwise the pointer stays empty and the server route answers no
    // each time. Held weakly, it does not prolong the service's life.
    const std::weak_ptr<LocalNotificationService> notifications = root.registry().lookup<LocalNotificationService>();
    std::shared_ptr<CalendarStoreClient> store = root.clients().obtain<CalendarStoreClient>();
    auto state = std::make_shared<StateStore>(root.platform().storage.defaultsFile, root.platform().fileWriter);
    std::shared_ptr<WorkspaceClient> workspace = root.clients().obtain<WorkspaceClient>();
    std::shared_ptr<Executor> mainExecutor = root.platform().mainExecutor;
    return {
        .notificationServerAnswers =
            [notifications](std::function<void(bool)> answered) {
                if (const auto service = notifications.lock()) {
                    service->queryAuthorization(std::move(answered));
                } else {
                    // The callback is answered even without a service, so that a caller waiting
                    // for it is not left hanging.
                    answered(false);
                }
            },
        .calendarStatus = [store] { return calendarPermission(store->access()); },
        .calendarGrantRemembered = [state] { return state->value(calendarGrantKey).toBool(); },
        .rememberCalendarGrant = [state] { state->setValue(calendarGrantKey, true); },
        .observeActivation =
            [activations](std::function<void()> observer) { return activations->add(std::move(observer)); },
        .findSettingsApplication =
            [workspace, mainExecutor](std::function<void(std::optional<std::string>)> answer) {
                // The lookup is posted rather than run in place, so the answer arrives in a later
                // turn of the main executor and not inside the caller's own call. The task holds
                // the workspace itself and can outlast the routes.
                mainExecutor->post(
                    [workspace, answer = std::move(answer)] { answer(workspace->settingsApplication()); });
            },
        .openApplication = [workspace](const std::string& application) { workspace->openApplication(application); },
    };
}

class PermissionCenterComponent final : public AppComponent {
public:
    PermissionCenterComponent(std::shared_ptr<PermissionCenter> center, AppEnvironment& root,
                              std::shared_ptr<ObserverList<void()>> activations)
        : center_(std::move(center)), root_(root), activations_(std::move(activations)) {
        root.registry().provide<PermissionCenterTarget>(center_);
        // The cast gives null when there is no application object or it is a plain
        // QCoreApplication; no connection is made then, and activations are not told.
        if (const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            // The context object ends the connection when the component is destroyed. The lambda
            // captures the list and not the component, so it never reaches into a destroyed one.
            QObject::connect(application, &QGuiApplication::applicationStateChanged, &context_,
                             [activations = activations_](Qt::ApplicationState state) {
                                 if (state == Qt::ApplicationActive) {
                                     activations->notify();
                                 }
                             });
        }
    }

    void refreshSystemState(std::function<void()> done) override { center_->refresh(std::move(done)); }

    void wire() override {
        const WeakReference<AppEnvironment> weakRoot = root_.weakReference();
        // The calendar source is looked up at this stage, not at construction, so it may be
        // registered after this component is made but must be there by wiring.
        const std::weak_ptr<CalendarSource> calendar = root_.registry().lookup<CalendarSource>();
        center_->requestCalendarAccessHandler = [weakRoot, calendar](std::function<void(bool)> answered) {
            const auto root = weakRoot.get();
            const auto source = calendar.lock();
            if (!root || root->isShuttingDown() || !source) {
                // Every refused path still answers, with no: the root gone, shutdown begun or no
                // calendar source.
                answered(false);
                return;
            }
            source->requestAccess(std::move(answered));
        };
        // The new status itself is ignored: a change in either direction makes the source reload.
        center_->onCalendarStatusChange = [weakRoot, calendar](PermissionStatus) {
            const auto root = weakRoot.get();
            const auto source = calendar.lock();
            if (root && !root->isShuttingDown() && source) {
                source->reload();
            }
        };
    }
    void start() override { center_->start(); }
    void shutdown() override { center_->stop(); }
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        input.notificationPermission = center_->notifications().value();
        input.calendarPermission = center_->calendars().value();
    }

private:
    std::shared_ptr<PermissionCenter> center_;
    AppEnvironment& root_;
    std::shared_ptr<ObserverList<void()>> activations_;
    QObject context_;
};

}  // namespace

ComponentFactory permissionCenterComponent() {
    return [](AppEnvironment& root) -> std::shared_ptr<AppComponent> {
        // Both sides must get this same list: with a list each, the center's observers would never
        // hear the component's notifications.
        auto activations = std::make_shared<ObserverList<void()>>();
        auto center = std::make_shared<PermissionCenter>(permissionRoutes(root, activations));
        root.registry().provide<PermissionCenter>(center);
        return std::make_shared<PermissionCenterComponent>(std::move(center), root, std::move(activations));
    };
}

}  // namespace nimbrel
