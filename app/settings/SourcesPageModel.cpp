/*
 * Keeps the capability snapshot and the Bluetooth authorization current while the page is shown.
 * show() starts a polling coroutine, and both it and outside callers fetch through renew(), whose
 * callback checks the run and generation numbers before it stores anything.
 */
#include "app/settings/SourcesPageModel.h"

#include <utility>

namespace nimbrel {

SourcesPageModel::SourcesPageModel(SourcesPageRoutes routes, TimeSource& clock)
    : routes_(std::move(routes)), clock_(clock) {}

void SourcesPageModel::show(const SourcesReadinessRefreshIdentity& identity) {
    if (shownIdentity_ == identity) return;
    // Stored before the values below are set, so an observer that answers by calling show() with
    // the same identity returns at once and starts no second task.
    shownIdentity_ = identity;
    const std::uint64_t run = ++taskRun_;
    bluetoothAuthorization_.set(routes_.bluetoothAuthorization());
    renew(run);
    task_ = spawn(watchAuthorization(lifetime_.weak(), clock_, run));
}

void SourcesPageModel::hide() {
    shownIdentity_.reset();
    ++taskRun_;
    task_ = TaskHandle();
}

void SourcesPageModel::refreshCapabilities() {
    renew(std::nullopt);
}

void SourcesPageModel::renew(std::optional<std::uint64_t> taskRun) {
    const std::uint64_t generation = ++capabilityRefreshGeneration_;
    routes_.capabilitiesSnapshot(
        [weakSelf = lifetime_.weak(), generation, taskRun](std::vector<SourceCapabilities> snapshot) {
            const auto model = weakSelf.get();
            if (!model || (taskRun && *taskRun != model->taskRun_)) return;
            if (generation == model->capabilityRefreshGeneration_) model->capabilities_.set(std::move(snapshot));
        });
}

Task SourcesPageModel::watchAuthorization(WeakReference<SourcesPageModel> owner, TimeSource& clock,
                                          std::uint64_t taskRun) {
    for (;;) {
        co_await clock.sleepFor(authorizationPollInterval);
        // The strong reference is taken after the sleep and dropped with each pass, so the waiting
        // coroutine does not keep the model alive.
        const auto model = owner.get();
        if (!model) co_return;
        const BluetoothAuthorizationState now = model->routes_.bluetoothAuthorization();
        if (now != model->bluetoothAuthorization_.value()) {
            model->bluetoothAuthorization_.set(now);
            model->renew(taskRun);
        }
    }
}

}  // namespace nimbrel
