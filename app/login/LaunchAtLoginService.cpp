#include "app/login/LaunchAtLoginService.h"

#include <utility>

namespace nimbrel {

LaunchAtLoginService::LaunchAtLoginService(std::shared_ptr<LoginItemClient> client,
                                           std::optional<std::filesystem::path> executable)
    : client_(std::move(client)), executable_(std::move(executable)) {}

LaunchAtLoginService::State LaunchAtLoginService::state() const {
    affinity_.check();
    if (!executable_) {
        return State::unsupported;
    }
    return client_->isRegistered() ? State::enabled : State::disabled;
}

std::optional<LoginItemError> LaunchAtLoginService::reconcile(bool desired) {
    affinity_.check();
    if (lastReconciledDesired_ == desired) {
        return std::nullopt;
    }
    const State current = state();
    std::optional<LoginItemError> error;
    if (current == State::disabled && desired) {
        error = client_->registerExecutable(*executable_);
    } else if ((current == State::enabled || current == State::requiresApproval) && !desired) {
        error = client_->unregister();
    }
    lastReconciledDesired_ = error ? std::nullopt : std::optional<bool>(desired);
    lastReconciliationFailed_.set(error.has_value());
    refreshState();
    return error;
}

}  // namespace nimbrel
