/*
 * Keeps two observable values current by polling. A showing first has the permission centre
 * refreshed, and its answer starts the loop that reads both values, sleeps and reads again.
 * Becoming active adds a read without touching that loop.
 */
#include "app/settings/PermissionsPageModel.h"

#include <utility>

namespace nimbrel {

PermissionsPageModel::PermissionsPageModel(PermissionsPageRoutes routes, TimeSource& clock)
    : routes_(std::move(routes)), clock_(clock) {}

void PermissionsPageModel::show() {
    const std::uint64_t showing = ++showing_;
    routes_.refreshPermissions([weakSelf = lifetime_.weak(), showing] {
        const auto model = weakSelf.get();
        if (!model || model->showing_ != showing) return;
        model->task_ = spawn(watch(weakSelf, model->clock_));
    });
}

void PermissionsPageModel::hide() {
    ++showing_;
    task_ = TaskHandle();
}

void PermissionsPageModel::applicationBecameActive() {
    bluetoothAuthorization_.set(routes_.bluetoothAuthorization());
    routes_.refreshPermissions([weakSelf = lifetime_.weak()] {
        if (const auto model = weakSelf.get()) model->focusCapability_.set(model->routes_.focusCapability());
    });
}

void PermissionsPageModel::readBoth() {
    bluetoothAuthorization_.set(routes_.bluetoothAuthorization());
    focusCapability_.set(routes_.focusCapability());
}

Task PermissionsPageModel::watch(WeakReference<PermissionsPageModel> owner, TimeSource& clock) {
    for (;;) {
        {
            // The model is looked up afresh after each sleep and not held across it: it may go
            // away in between, and the loop then ends instead of writing to it.
            const auto model = owner.get();
            if (!model) co_return;
            model->readBoth();
        }
        co_await clock.sleepFor(watchInterval);
    }
}

}  // namespace nimbrel
