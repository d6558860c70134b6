#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/design/HUDPage.h"
#include "app/shell/AppComponent.h"
#include "app/shell/AppEnvironmentPlatform.h"
#include "app/shell/ComponentID.h"
#include "app/shell/ComponentList.h"
#include "app/shell/ComponentRegistry.h"
#include "app/shell/DiagnosticsExporterInput.h"
#include "app/shell/HUDStore.h"
#include "app/shell/SettingsStore.h"
#include "core/concurrency/LifetimeGuard.h"
#include "core/concurrency/ObservableReader.h"
#include "core/concurrency/ObservableValue.h"
#include "core/concurrency/Subscription.h"
#include "core/concurrency/Task.h"
#include "core/concurrency/ThreadAffinity.h"
#include "core/events/HUDEvent.h"
#include "core/events/PresentationPolicy.h"
#include "core/events/SerialEventRouter.h"
#include "core/settings/SettingsSchema.h"
#include "platform/clipboard/ClipboardWriter.h"

namespace nimbrel {

// The composition root: the one object that builds and owns every long-lived component of the program,
// connects them, applies the settings to them, offers the island's commands, and starts and stops them
// in a fixed order. Built and started once by the launch, shut down once when the program quits.
//
// It is built of AppComponents, one per ComponentID, from a ComponentList (the program's is
// productionComponents()). Each phase walks its order in ComponentOrders.h; the components reach each
// other through what they provide in registry().
//
// Main thread only (its operations check so in debug builds). The callbacks it installs and the tasks
// it starts hold it through weakReference() and do nothing once it is gone; the observers it installs
// stay while their subscriptions, members of it, live.
class AppEnvironment {
    class Passkey {
        friend class AppEnvironment;
        explicit Passkey() = default;
    };

public:
    // How long the expensive settings stage waits after the last stored edit.
    static constexpr Duration expensiveSettingsDelay = Duration::milliseconds(200);

    // Builds every component of `components` in the order of ComponentID; nothing starts and no
    // callback is installed yet. Refuses, with std::logic_error, a list with two entries for one ID or
    // one without the router, the HUD store and the settings store.
    static std::shared_ptr<AppEnvironment> create(AppEnvironmentPlatform platform, const ComponentList& components);
    // The entries of the root's own steps (ComponentID::routerPolicy and those after it), which a list
    // must hold for the root to work as described here.
    static ComponentList ownSteps();

    AppEnvironment(Passkey, AppEnvironmentPlatform platform);
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;
    ~AppEnvironment();

    // --- Start and shutdown ------------------------------------------------------------------------------

    // Decides safe mode, wires the components, applies the loaded settings and starts the components.
    void start();
    // Stops every component in order, writes the settings at once and leaves the router with the
    // island off.
    void shutdown();

    // --- Settings application ----------------------------------------------------------------------------

    // The immediate stage: the components of its order take the cheap settings they use; among them the
    // router gets a new policy when its inputs changed, and the expensive stage is scheduled.
    void applySettings(const SettingsSchema& document);
    // Runs the expensive stage at once the first time in a run; later restarts its 0.2 s wait.
    void scheduleExpensiveSettingsApply();
    // The expensive stage: each component of its order acts on what changed since the stage last ran.
    void applyExpensiveSettings(const SettingsSchema& document);
    // The router's policy for the current settings, island switch and notification pause.
    PresentationPolicy presentationPolicy(double peekSeconds) const;
    // Hands a freshly built policy to the router under the next revision; an overtaken hand-over is
    // cancelled.
    void pushRouterPolicy(double peekSeconds);

    // --- Commands ----------------------------------------------------------------------------------------

    // Turns the island off, or on again.
    void toggleHUDVisibility();
    // Opens the island on the page, turning it on first when it is off.
    void showHUD(HUDPage page);
    // Sends the test event straight to the router.
    void submitTestEvent();
    // The first-run welcome is due: a person's run (ProgramLocation::isPersonsRun), not in safe mode, and
    // the welcome has not been shown.
    bool firstRunSetupIsDue() const;
    // Records that the welcome was seen, with the running version.
    void recordWelcomeShown();
    // Gathers the report's input from every component; the router's counters are read by a request
    // to the router, so the report is delivered later, on the main thread. With `refreshSystemState`
    // every component first reads the system again (permissions, the autostart entry).
    void diagnosticsReport(bool refreshSystemState, std::function<void(std::string report)> completion);
    // The report with these capability records in place of a new snapshot, without reading the system
    // again.
    void diagnosticsReport(std::vector<SourceCapabilities> capabilities,
                           std::function<void(std::string report)> completion);
    // Every component reads the system again (permissions, the autostart entry); `done` runs on the main
    // thread once the last has finished.
    void refreshSystemState(std::function<void()> done);
    // Puts the report on the clipboard and records in diagnosticsCopySucceeded whether that worked;
    // `done`, when given, runs once the copy has returned (at once while shutting down).
    void copyDiagnosticsReport(std::function<void()> done = {});

    // --- Shared checks -----------------------------------------------------------------------------------

    // Whether an event may be shown now.
    bool allowsEventPresentation(const HUDEvent& event) const;
    // Whether timer actions may run now: the timer source is switched on and its hub reports it
    // started, the run is not in safe mode and shutdown has not begun.
    bool timerActionsAvailable() const;
    // Island notifications are paused at this moment.
    bool islandNotificationsPaused() const;

    // --- Components --------------------------------------------------------------------------------------

    const AppEnvironmentPlatform& platform() const { return platform_; }
    // The clients of the system's facilities; a component obtains those it uses while it is built.
    ClientSet& clients() { return *platform_.clients; }
    // What the components provide to each other.
    ComponentRegistry& registry() { return registry_; }
    // For the callbacks and tasks of the components: it answers nothing once the environment is gone.
    WeakReference<AppEnvironment> weakReference() const { return lifetime_.weak(); }
    TimeSource& timeSource() { return *platform_.timeSource; }
    const SerialEventRouter& router() const { return *router_; }
    // Whether the desktop shows its own volume popup (on a simulated run: whether the simulated system
    // stands for such a desktop); the island then leaves the desktop's own alerts to it.
    bool desktopShowsVolumePopup() const { return desktopShowsVolumePopup_; }
    HUDStore& store() { return *store_; }
    SettingsStore& settings() { return *settings_; }

    // --- Observable state --------------------------------------------------------------------------------

    // False after the user turned the island off.
    ObservableReader<bool> hudRuntimeEnabled() { return ObservableReader(hudRuntimeEnabled_); }
    // This run is in safe mode: no content source and no system control runs. Decided at start.
    ObservableReader<bool> safeMode() { return ObservableReader(safeMode_); }
    // The outcome of the last diagnostics copy; absent before the first and while one is prepared.
    ObservableReader<std::optional<bool>> diagnosticsCopySucceeded() {
        return ObservableReader(diagnosticsCopySucceeded_);
    }

    bool isShuttingDown() const { return isShuttingDown_; }
    std::uint64_t routerPolicyRevision() const { return routerPolicyRevision_; }

private:
    void build(const ComponentList& components);
    // Calls `phase` on each component of `order` that exists.
    template <std::size_t count, typename Phase>
    void runPhase(const std::array<ComponentID, count>& order, Phase phase) {
        for (const ComponentID id : order) {
            if (const auto& component = components_[static_cast<std::size_t>(id)]) {
                phase(*component);
            }
        }
    }

    // The root's own steps.
    void handOverRouterPolicyIfNeeded(const SettingsSchema& document, const std::optional<SettingsSchema>& previous);
    void leaveRouterWithIslandOff();
    void installNotificationPauseHandling();
    void installPresentationCheck();

    // Rebuilds the island's panels through their owner.
    void rebuildIsland();
    DiagnosticsExporter::Input diagnosticsInput(const RouterDiagnostics& routerDiagnostics) const;
    const SettingsSchema& document() const { return settings_->document(); }

    static Task runExpensiveSettingsAfterDelay(WeakReference<AppEnvironment> owner, TimeSource& clock);
    static Task handOverPolicy(SerialEventRouter router, PresentationPolicy policy, std::uint64_t revision);
    static Task submitToRouter(SerialEventRouter router, HUDEvent event);
    static Task gatherDiagnostics(WeakReference<AppEnvironment> owner, SerialEventRouter router,
                                  std::optional<std::vector<SourceCapabilities>> capabilities,
                                  std::function<void(std::string report)> completion);

    AppEnvironmentPlatform platform_;
    bool desktopShowsVolumePopup_;
    // Where the diagnostics report is copied to.
    std::shared_ptr<ClipboardWriter> clipboard_;
    // Declared before the components, which keep references to it.
    ComponentRegistry registry_;
    // By ComponentID; released in the reverse order of building.
    std::array<std::shared_ptr<AppComponent>, componentCount> components_;
    // What the root's own steps and commands use, from the registry.
    std::shared_ptr<SerialEventRouter> router_;
    std::shared_ptr<HUDStore> store_;
    std::shared_ptr<SettingsStore> settings_;

    ObservableValue<bool> hudRuntimeEnabled_{true};
    ObservableValue<bool> safeMode_{false};
    ObservableValue<std::optional<bool>> diagnosticsCopySucceeded_;

    Subscription notificationPauseObservation_;
    Subscription presentationCheck_;

    ThreadAffinity affinity_{"AppEnvironment"};
    TaskHandle pendingExpensiveSettingsTask_;
    std::optional<SettingsSchema> lastExpensiveSettingsApplied_;
    std::optional<SettingsSchema> lastImmediateSettingsApplied_;
    TaskHandle pendingRouterPolicyTask_;
    std::uint64_t routerPolicyRevision_ = 0;
    bool isShuttingDown_ = false;
    LifetimeGuard<AppEnvironment> lifetime_{this, "AppEnvironment"};
};

}  // namespace nimbrel
