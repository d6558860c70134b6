#include "platform/simulated/SimulatedFocusStatus.h"

#include <utility>

namespace nimbrel {

SimulatedFocusStatus::SimulatedFocusStatus(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system), mainExecutor_(std::move(mainExecutor)) {}

FocusStatusClient::Authorization SimulatedFocusStatus::authorization() const {
    switch (system_.state().focus.authorization) {
    case SimulatedFocusState::Authorization::notDetermined:
        return Authorization::notDetermined;
    case SimulatedFocusState::Authorization::authorized:
        return Authorization::authorized;
    case SimulatedFocusState::Authorization::denied:
        return Authorization::denied;
    case SimulatedFocusState::Authorization::restricted:
        return Authorization::restricted;
    }
    return Authorization::notDetermined;
}

std::optional<bool> SimulatedFocusStatus::isFocused() const {
    return system_.state().focus.mode.has_value();
}

void SimulatedFocusStatus::requestAuthorization(std::function<void()> answered) {
    system_.update([](SimulatedSystemState& state) {
        if (state.focus.authorization == SimulatedFocusState::Authorization::notDetermined) {
            state.focus.authorization = SimulatedFocusState::Authorization::authorized;
        }
    });
    mainExecutor_->post(std::move(answered));
}

}  // namespace nimbrel
