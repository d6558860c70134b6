/*
 * Presents the simulated Focus section as an authorization and a focused flag. The getters read
 * the current state, while statusObserver_ follows the pair made by statusOf() and calls handlers
 * without a value, so they read again. A request for permission writes its answer into the same
 * system, and so reaches the observers like any other change of the section.
 */
#include "platform/simulated/SimulatedFocusStatus.h"

#include <utility>

namespace nimbrel {

SimulatedFocusStatus::SimulatedFocusStatus(SimulatedSystem& system, std::shared_ptr<Executor> mainExecutor)
    : system_(system),
      mainExecutor_(std::move(mainExecutor)),
      statusObserver_(system_, mainExecutor_, SimulatedSection::focus, &SimulatedFocusStatus::statusOf,
                      [this](const Status&) { observers_.notify(); }) {}

namespace {

FocusStatusClient::Authorization authorizationOf(const SimulatedSystemState& state) {
    using Authorization = FocusStatusClient::Authorization;
    switch (state.focus.authorization) {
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

}  // namespace

// Leaves out which mode is on: going from one mode to another gives an equal pair, while turning
// Focus on or off gives a different one.
SimulatedFocusStatus::Status SimulatedFocusStatus::statusOf(const SimulatedSystemState& state) {
    return {authorizationOf(state), state.focus.mode.has_value()};
}

FocusStatusClient::Authorization SimulatedFocusStatus::authorization() const {
    return authorizationOf(system_.state());
}

// Answers whatever the authorization is, even denied, and never with nullopt.
std::optional<bool> SimulatedFocusStatus::isFocused() const {
    return system_.state().focus.mode.has_value();
}

void SimulatedFocusStatus::requestAuthorization(std::function<void()> answered) {
    system_.update([](SimulatedSystemState& state) {
        // Tested inside the update, so that an answer already in the state, such as denied, is
        // kept.
        if (state.focus.authorization == SimulatedFocusState::Authorization::notDetermined) {
            state.focus.authorization = SimulatedFocusState::Authorization::authorized;
        }
    });
    // Posted after the update, and also when the answer stood already, so that a request which
    // changes nothing still gets its callback.
    mainExecutor_->post(std::move(answered));
}

Subscription SimulatedFocusStatus::addChangeObserver(std::function<void()> handler) {
    return observers_.add(std::move(handler));
}

}  // namespace nimbrel
