// The island's commands for the menu, the settings pages and the island: turning it off and on,
// opening it on a page, the test event, the first-run decision and the diagnostics report.
#include <utility>
#include <vector>

#include <QSysInfo>

#include "app/design/HUDNavigationModel.h"
#include "app/design/NimbrelLocalization.h"
#include "app/shell/AppEnvironment.h"
#include "app/shell/BrandConfig.h"
#include "app/shell/DiagnosticsExporter.h"
#include "app/shell/IslandPanelsController.h"
#include "core/events/MessageContent.h"

namespace nimbrel {

void AppEnvironment::toggleHUDVisibility() {
    affinity_.check();
    hudRuntimeEnabled_.set(!hudRuntimeEnabled_.value());
    // The new switch value must be set before this call, because the policy is built from it.
    pushRouterPolicy(document().general.peekDurationSeconds);
    if (hudRuntimeEnabled_.value()) {
        rebuildIsland();
    } else {
        store_->deactivate();
    }
}

void AppEnvironment::showHUD(HUDPage page) {
    affinity_.check();
    // The page is chosen before the island opens, so that it opens on that page.
    if (const auto navigation = registry_.lookup<HUDNavigationModel>()) {
        navigation->selectPage(page);
    }
    if (!hudRuntimeEnabled_.value()) {
        hudRuntimeEnabled_.set(true);
        pushRouterPolicy(document().general.peekDurationSeconds);
        rebuildIsland();
    }
    // The store is asked to toggle, so this runs only when the island is not open; an open one
    // just changes its page.
    if (!store_->mode().value().isOpen()) {
        store_->toggleViaHotkey();
    }
}

// Each call makes a fresh ID but keeps the semantic key "app.test". The event asks for a 3 s peek
// and counts as stale after 30 s.
void AppEnvironment::submitTestEvent() {
    affinity_.check();
    HUDEvent event({
        .id = Uuid::random(),
        .sourceID = SourceID::app(),
        .kind = HUDKind::appMessage,
        .semanticKey = "app.test",
        .priority = HUDPriority::normal,
        .content = MessageContent{.title = NimbrelLocalization::text("Test event").toStdString(),
                                  .detail = NimbrelLocalization::text("The pipeline works end to end.").toStdString(),
                                  .symbolName = "checkmark.seal"},
        .createdAt = platform_.timeSource->now(),
        .peekDuration = Duration::seconds(3),
        .staleAfter = Duration::seconds(30),
        .sensitivity = DataSensitivity::publicState,
    });
    // Detached, so the command returns without waiting for the router's answer.
    spawn(submitToRouter(*router_, std::move(event))).detach();
}

// Takes both arguments by value: the coroutine can outlive the caller's scope, and its frame then
// holds its own copies.
Task AppEnvironment::submitToRouter(SerialEventRouter router, HUDEvent event) {
    auto request = router.submit(std::move(event));
    co_await request;
}

// Safe mode is decided in `start()` and reads as false before it, so ask only after the start.
bool AppEnvironment::firstRunSetupIsDue() const {
    return platform_.programLocation.isPersonsRun() && !safeMode_.value() && !document().onboarding.welcomeShown;
}

void AppEnvironment::recordWelcomeShown() {
    affinity_.check();
    // Both fields change in one update; from then on `firstRunSetupIsDue` answers false.
    settings_->update([](SettingsSchema& document) {
        document.onboarding.welcomeShown = true;
        document.onboarding.installedSetupVersion = BrandConfig::version();
    });
}

void AppEnvironment::diagnosticsReport(bool refreshSystemState, std::function<void(std::string report)> completion) {
    affinity_.check();
    // Runs at most once, since it moves `completion` out. It holds the root weakly: if the root is
    // gone by then, no report is made and `completion` is not called.
    auto gather = [weakSelf = lifetime_.weak(), completion = std::move(completion)]() mutable {
        if (const auto environment = weakSelf.get()) {
            spawn(gatherDiagnostics(weakSelf, *environment->router_, std::nullopt, std::move(completion))).detach();
        }
    };
    if (!refreshSystemState) {
        gather();
        return;
    }
    // The report is gathered once the last component has read the system again.
    this->refreshSystemState(std::move(gather));
}

void AppEnvironment::diagnosticsReport(std::vector<SourceCapabilities> capabilities,
                                       std::function<void(std::string report)> completion) {
    affinity_.check();
    spawn(gatherDiagnostics(lifetime_.weak(), *router_, std::move(capabilities), std::move(completion))).detach();
}

void AppEnvironment::refreshSystemState(std::function<void()> done) {
    affinity_.check();
    // The count starts at 1 for this function itself, because a component may answer at once. With
    // two such components it goes 1, 2, 1, 2, 1 and reaches 0 only at the call after the loop;
    // from 0, the first answer would already run `done`.
    auto pending = std::make_shared<std::size_t>(1);
    // Each component gets a copy of this callback, and the copies share one counter and one
    // `done`. A component must call it exactly once: a missing call holds `done` back for good, a
    // second one runs it too early. The counter is not atomic, so the calls belong on the main
    // thread.
    auto afterLast = [pending, done = std::make_shared<std::function<void()>>(std::move(done))] {
        if (--*pending == 0) {
            (*done)();
        }
    };
    for (const auto& component : components_) {
        if (component) {
            ++*pending;
            component->refreshSystemState(afterLast);
        }
    }
    afterLast();
}

// Waits for the router's counters first and reads the rest after resuming. The root is held weakly
// across that wait, so a pending report does not keep it alive.
Task AppEnvironment::gatherDiagnostics(WeakReference<AppEnvironment> owner, SerialEventRouter router,
                                       std::optional<std::vector<SourceCapabilities>> capabilities,
                                       std::function<void(std::string report)> completion) {
    auto request = router.diagnosticsSnapshot();
    const RouterDiagnostics counters = co_await request;
    // The router's executor is the main executor: every other field is read here, at one moment.
    const auto environment = owner.get();
    if (!environment) {
        co_return;
    }
    DiagnosticsExporter::Input input = environment->diagnosticsInput(counters);
    // Comes after `diagnosticsInput`, so the given records replace those the components filled in.
    if (capabilities) {
        input.capabilities = std::move(*capabilities);
    }
    completion(DiagnosticsExporter::report(input));
}

void AppEnvironment::copyDiagnosticsReport(std::function<void()> done) {
    affinity_.check();
    // No copy is made here, and the last outcome stays as it was.
    if (isShuttingDown_) {
        if (done) done();
        return;
    }
    // Clears the earlier outcome, so that it is not taken for that of the copy now being prepared.
    diagnosticsCopySucceeded_.set(std::nullopt);
    diagnosticsReport(true, [weakSelf = lifetime_.weak(), done = std::move(done)](std::string report) {
        const auto environment = weakSelf.get();
        // Checked again because shutdown may have begun while the report was gathered; the outcome
        // then stays absent, but `done` still runs.
        if (environment && !environment->isShuttingDown_) {
            environment->diagnosticsCopySucceeded_.set(environment->clipboard_->copyPlainText(report));
        }
        if (done) done();
    });
}

DiagnosticsExporter::Input AppEnvironment::diagnosticsInput(const RouterDiagnostics& routerDiagnostics) const {
    const SettingsSchema& settings = document();
    // The root's own fields and the settings; fields no component fills keep the input's defaults.
    DiagnosticsExporter::Input input;
    input.routerDiagnostics = routerDiagnostics;
    input.launchAtLoginDesired = settings.general.launchAtLoginDesired;
    input.hudEnabled = hudRuntimeEnabled_.value();
    input.safeMode = safeMode_.value();
    input.displayPolicy = settings.displays.policy;
    input.lockWidgetEnabled = settings.general.lockScreenWidgetEnabled;
    input.installationKind = DiagnosticsExporter::classify(platform_.programLocation);
    input.lockCompatibilityRequested = settings.appearance.lockCompatibilityRequested;
    input.islandNotificationsPaused = islandNotificationsPaused();
    input.systemIntegration = settings.notifications.systemIntegration;
    input.desktopShowsVolumePopup = desktopShowsVolumePopup_;
    input.systemVersion = (QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() +
                           QStringLiteral(" (") + QSysInfo::prettyProductName() + QLatin1Char(')'))
                              .toStdString();
    // Components write after the root, so a component that sets one of the fields above has the
    // last word; `facilityBackends` is set after them all.
    for (const auto& component : components_) {
        if (component) {
            component->fillDiagnostics(input);
        }
    }
    input.facilityBackends = platform_.clients->backends();
    return input;
}

void AppEnvironment::rebuildIsland() {
    // Does nothing when no component has provided the panels' controller.
    if (const auto panels = registry_.lookup<IslandPanelsController>()) {
        panels->rebuild();
    }
}

}  // namespace nimbrel
