/*
 * Runs the installation advisor and gives it its view of the program as a set of functions, the
 * routes, so that it needs no registry or client of its own. The routes answer questions, such as
 * whether the warning is suppressed, and set up observations of signals, workspace events and the
 * welcome window's closing. What they capture belongs partly to this component, so the order of
 * its members matters both when it is built and when it goes.
 */
#include "app/components/InstallationAdvisorComponent.h"

#include <memory>
#include <utility>

#include "app/advisor/InstallationAdvisor.h"
#include "app/advisor/InstallationReminderWindowPresenter.h"
#include "app/settings/WelcomeWindowPresenter.h"
#include "app/shell/AppEnvironment.h"
#include "platform/files/StateStore.h"
#include "platform/signals/DistributedSignalCenterChooser.h"
#include "platform/workspace/WorkspaceEventsClientChooser.h"

namespace nimbrel {

namespace {

// Names the stored dismissal. With another text here, a dismissal saved earlier would no longer be
// found.
const QString locationWarningDismissedKey = QStringLiteral("installation.locationWarningDismissed");

class InstallationAdvisorComponent final : public AppComponent {
public:
    // The advisor is made last because routes() copies signals_ and workspaceEvents_ into its
    // functions; run before those are obtained, it would copy pointers not yet constructed.
    explicit InstallationAdvisorComponent(AppEnvironment& root)
        : signals_(root.clients().obtain<DistributedSignalCenter>()),
          workspaceEvents_(root.clients().obtain<WorkspaceEventsClient>()),
          stateStore_(root.platform().storage.defaultsFile, root.platform().fileWriter),
          advisor_(std::make_shared<InstallationAdvisor>(*root.platform().timeSource, presenter_, routes(root))) {}

    void start() override { advisor_->start(); }
    void shutdown() override { advisor_->stop(); }
    // The lock state is read from the signal centre when the report is filled, without going
    // through the advisor.
    void fillDiagnostics(DiagnosticsExporter::Input& input) const override {
        input.lockSystemLocked = signals_->sessionLockReading().isScreenLocked;
    }

private:
    InstallationAdvisor::Routes routes(AppEnvironment& root) {
        // Classified once, while the component is built; the route then gives the same answer at
        // each call.
        const auto kind = DiagnosticsExporter::classify(root.platform().programLocation);
        // The two suppression routes capture `this` to reach stateStore_ and can be called only
        // while the component lives. The signal and workspace routes hold their own share of the
        // client instead.
        return {
            .installationKind = [kind] { return kind; },
            .sessionState = [signals = signals_] { return signals->sessionLockReading(); },
            .isSuppressed = [this] { return stateStore_.value(locationWarningDismissedKey).toBool(); },
            .setSuppressed = [this](bool suppressed) { stateStore_.setValue(locationWarningDismissedKey, suppressed); },
            .observeDistributed =
                [signals = signals_](DistributedSignal signal, std::function<void()> handler) {
                    // The observation belongs to the caller, who decides how long it lasts.
                    return std::make_unique<DistributedSignalObservation>(*signals, signal, std::move(handler));
                },
            .observeWorkspace =
                [events = workspaceEvents_](std::function<void(WorkspaceEvent)> observer) {
                    return events->observe(std::move(observer));
                },
            // The welcome window's component is built after this one: it is looked up when asked.
            .welcomeIsShowing =
                [&registry = root.registry()] {
                    const auto welcome = registry.lookup<WelcomeWindowPresenter>();
                    // A presenter that is not registered counts as a welcome window that is not
                    // showing.
                    return welcome && welcome->isShowing().value();
                },
            // The welcome's closing runs on (Get Started opens the settings window) before the reminder is
            // told, so that it opens over what the closing opened.
            .observeWelcomeClosed =
                [&registry = root.registry(), executor = root.platform().mainExecutor](std::function<void()> closed) {
                    const auto welcome = registry.lookup<WelcomeWindowPresenter>();
                    // Without a presenter the caller gets an empty subscription, and `closed` is
                    // not called.
                    if (!welcome) return Subscription();
                    return welcome->isShowing().addObserver([executor, closed = std::move(closed)](bool showing) {
                        // Only the change to false is passed on: opening the window reports true
                        // and posts nothing, closing it reports false and posts `closed`. The
                        // handler is not moved from, so a second closing can post it again.
                        if (!showing) executor->post(closed);
                    });
                },
        };
    }

    std::shared_ptr<DistributedSignalCenter> signals_;
    std::shared_ptr<WorkspaceEventsClient> workspaceEvents_;
    StateStore stateStore_;
    InstallationReminderWindowPresenter presenter_;
    // Last, so that it goes before what its routes reach.
    std::shared_ptr<InstallationAdvisor> advisor_;
};

}  // namespace

ComponentFactory installationAdvisorComponent() {
    return [](AppEnvironment& root) { return std::make_shared<InstallationAdvisorComponent>(root); };
}

}  // namespace nimbrel
