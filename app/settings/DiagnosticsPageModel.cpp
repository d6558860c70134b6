/*
 * Runs the refresh as a chain of asynchronous steps: system state, capability snapshot, report,
 * then publishing. Each step carries its Run by value and compares it with the current counters
 * before going on. Callbacks hold the model weakly, so a late answer after its destruction does
 * nothing.
 */
#include "app/settings/DiagnosticsPageModel.h"

#include <utility>

namespace nimbrel {

DiagnosticsPageModel::DiagnosticsPageModel(DiagnosticsPageRoutes routes) : routes_(std::move(routes)) {}

void DiagnosticsPageModel::show(const DiagnosticsRefreshKey& key) {
    if (shownKey_ == key) return;
    // Stored before the run starts, because an observer of isRefreshing_ may call show again with
    // the same key.
    shownKey_ = key;
    start(Run{++refreshGeneration_, ++keyedRun_});
}

void DiagnosticsPageModel::hide() {
    // Forgetting the key lets the next show start a run even when the key is unchanged.
    shownKey_.reset();
    ++keyedRun_;
}

void DiagnosticsPageModel::refresh() {
    start(Run{++refreshGeneration_, std::nullopt});
}

void DiagnosticsPageModel::start(Run run) {
    isRefreshing_.set(true);
    routes_.refreshSystemState([weakSelf = lifetime_.weak(), run] {
        if (const auto model = weakSelf.get()) model->afterSystemState(run);
    });
}

bool DiagnosticsPageModel::passesCheckpoint(const Run& run) {
    const bool cancelled = run.keyedRun && *run.keyedRun != keyedRun_;
    if (!cancelled && run.generation == refreshGeneration_) return true;
    end(run);
    return false;
}

void DiagnosticsPageModel::end(const Run& run) {
    // If a button run has generation 1 and a changed key starts generation 2, run 1 stops at its
    // next checkpoint but leaves the flag set for run 2. A cancelled run that is still the newest
    // does clear it.
    if (run.generation == refreshGeneration_) isRefreshing_.set(false);
}

void DiagnosticsPageModel::afterSystemState(const Run& run) {
    if (!passesCheckpoint(run)) return;
    routes_.capabilitiesSnapshot([weakSelf = lifetime_.weak(), run](std::vector<SourceCapabilities> snapshot) {
        if (const auto model = weakSelf.get()) model->afterSnapshot(run, std::move(snapshot));
    });
}

void DiagnosticsPageModel::afterSnapshot(const Run& run, std::vector<SourceCapabilities> snapshot) {
    if (!passesCheckpoint(run)) return;
    routes_.report(snapshot, [weakSelf = lifetime_.weak(), run, snapshot](std::string text) {
        const auto model = weakSelf.get();
        if (!model || !model->passesCheckpoint(run)) return;
        // Settings and safe mode are read at this point, while the snapshot is the one the report
        // was made from.
        model->readiness_.set(
            SourceReadinessPolicy::items(model->routes_.sourceSettings(), snapshot, model->routes_.safeMode()));
        model->report_.set(std::move(text));
        model->end(run);
    });
}

}  // namespace nimbrel
