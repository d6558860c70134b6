/*
 * Compares the desktop's autostart registration with the wish and changes it only where they
 * differ. A reconciliation starts on the main thread, does its work on the disk executor and
 * returns through the main executor to be recorded. The state query skips that path and asks the
 * client directly on the calling thread.
 */
#include "app/login/LaunchAtLoginService.h"

#include <utility>

#include "platform/AppLogger.h"

namespace nimbrel {
namespace {

// On the disk's executor: what the desktop says now, and the call that makes it say `desired`.
std::optional<AutostartError> makeItemMatch(AutostartClient& client,
                                            const std::optional<std::filesystem::path>& executable, bool desired) {
    // Without an executable this ends without an error, so the wish is recorded as reconciled.
    if (!executable) return std::nullopt;
    const bool registered = client.isRegistered();
    if (!registered && desired) return client.registerExecutable(*executable);
    if (registered && !desired) return client.unregister();
    return std::nullopt;
}

}  // namespace

LaunchAtLoginService::LaunchAtLoginService(std::shared_ptr<AutostartClient> client,
                                           std::optional<std::filesystem::path> executable,
                                           std::shared_ptr<Executor> disk, Executor& mainExecutor)
    : client_(std::move(client)),
      executable_(std::move(executable)),
      disk_(std::move(disk)),
      mainExecutor_(mainExecutor) {}

LaunchAtLoginService::State LaunchAtLoginService::state() const {
    affinity_.check();
    if (!executable_) {
        return State::unsupported;
    }
    return client_->isRegistered() ? State::enabled : State::disabled;
}

void LaunchAtLoginService::reconcile(bool desired) {
    affinity_.check();
    // An empty optional equals neither true nor false, so the first call and one after a failure
    // always go on.
    if (lastReconciledDesired_ == desired) {
        return;
    }
    // The job holds its own client and path, so it can outlive the service; the weak owner is
    // resolved only back on the main thread.
    disk_->post([client = client_, executable = executable_, desired, owner = lifetime_.weak(), &main = mainExecutor_] {
        const std::optional<AutostartError> error = makeItemMatch(*client, executable, desired);
        main.post([owner, desired, error] {
            if (LaunchAtLoginService* const service = owner.get()) service->reconciled(desired, error);
        });
    });
}

void LaunchAtLoginService::reconciled(bool desired, const std::optional<AutostartError>& error) {
    if (error) {
        AppLogger::services().error(
            QStringLiteral("launch-at-login sync failed: %1").arg(QString::fromStdString(error->reason)));
    }
    // After a failed false, for example, both true and false reach the disk again.
    lastReconciledDesired_ = error ? std::nullopt : std::optional<bool>(desired);
    lastReconciliationFailed_.set(error.has_value());
    refreshState();
}

}  // namespace nimbrel
