#pragma once

#include <functional>
#include <optional>

#include "app/shell/DiagnosticsExporterInput.h"
#include "core/settings/SettingsSchema.h"

namespace nimbrel {

// One subsystem's presence in the composition root. The root builds every component once, in the
// order of ComponentID, and runs each phase by walking that phase's order in ComponentOrders.h,
// calling the components that exist. Every phase does nothing unless a component overrides it; what
// a component leaves to these defaults is counted, so that a check can tell which phases it takes
// part in (one that takes part in a phase is named in that phase's order).
//
// A component gets what it needs from the root and from earlier components when it is built: the
// platform, and what the earlier ones provided in the root's registry. What it owns it provides there
// in turn, so later components, the root and the dispatcher reach it without knowing the component.
// Main thread only.
class AppComponent {
public:
    AppComponent() = default;
    AppComponent(const AppComponent&) = delete;
    AppComponent& operator=(const AppComponent&) = delete;
    virtual ~AppComponent() = default;

    // Installs the component's callbacks, observers and registrations with other components. Runs once,
    // after every component is built and before any starts; what it installs stays for the whole run.
    virtual void wire() { ++phasesLeftToDefault_; }
    // The cheap settings, at start and at every stored edit. `previous` is the document this stage
    // applied last, absent the first time in a run.
    virtual void applyImmediateSettings(const SettingsSchema&, const std::optional<SettingsSchema>& /*previous*/) {
        ++phasesLeftToDefault_;
    }
    // The costly settings, at start and after a quiet period following edits; a component acts only on
    // what changed since `previous`, the document this stage applied last (absent the first time).
    virtual void applyExpensiveSettings(const SettingsSchema&, const std::optional<SettingsSchema>& /*previous*/) {
        ++phasesLeftToDefault_;
    }
    virtual void start() { ++phasesLeftToDefault_; }
    // Once, when the program quits; the root is already marked as shutting down.
    virtual void shutdown() { ++phasesLeftToDefault_; }
    // Writes into the diagnostics report's snapshot the fields this component knows; called on every
    // component, in the order of ComponentID, each time a report is made.
    virtual void fillDiagnostics(DiagnosticsExporter::Input&) const {}
    // Reads again what the component knows of the system before a report that asks for it; calls `done`
    // once, on the main thread, when that is finished (at once when there is nothing to read).
    virtual void refreshSystemState(std::function<void()> done) { done(); }

    // How many calls of wire, the settings stages, start and shutdown reached the defaults above: a
    // phase call that leaves it unchanged ran the component's own code.
    int phasesLeftToDefault() const { return phasesLeftToDefault_; }

private:
    int phasesLeftToDefault_ = 0;
};

}  // namespace nimbrel
