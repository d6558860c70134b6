/*
 * The steps that differ between the audio and Wi-Fi controls: copying a snapshot into the state,
 * emptying it, marking it as loading, and settling a request from the state alone. `settle`
 * returns an operation when the state already decides the outcome, and nothing when it does not.
 * `show` and `clear` leave phase and operation untouched.
 */
#include "core/system/SystemControlRules.h"

#include <algorithm>

namespace nimbrel {

void SystemAudioControlRules::show(State& state, const Snapshot& snapshot) {
    state.outputs = snapshot.outputs;
    state.selectedID = snapshot.selectedID;
}

void SystemAudioControlRules::clear(State& state) {
    state.outputs.clear();
    state.selectedID.reset();
}

void SystemAudioControlRules::showLoading(State& state) {
    // Outputs and selection stay in place while loading; the picker is still disabled, since it
    // needs the `ready` phase.
    state.phase = SystemControlPhase::loading();
}

std::optional<SystemControlOperation> SystemAudioControlRules::settle(const State& state, const Request& id) {
    const auto output =
        std::find_if(state.outputs.begin(), state.outputs.end(), [&](const auto& listed) { return listed.id == id; });
    if (output == state.outputs.end()) return SystemControlOperation::failed(SystemControlFailure::outputRemoved);
    if (!output->isSelectable) return SystemControlOperation::failed(SystemControlFailure::outputNotSelectable);
    // Comes after the checks above, so asking for the current output once it is unselectable fails
    // instead of settling as idle.
    if (state.selectedID == id) return SystemControlOperation::idle();
    return std::nullopt;
}

void SystemWiFiControlRules::show(State& state, const Snapshot& snapshot) {
    state.power = snapshot.power;
    state.requiresAdministrator = snapshot.requiresAdministrator;
    state.canToggle = snapshot.canToggle;
}

void SystemWiFiControlRules::clear(State& state) {
    state.power.reset();
    state.requiresAdministrator = false;
    state.canToggle = false;
}

void SystemWiFiControlRules::showLoading(State& state) {
    state.phase = SystemControlPhase::loading();
    // Makes `settle` ignore requests until `show` copies a new `canToggle`; the last power reading
    // is kept.
    state.canToggle = false;
}

std::optional<SystemControlOperation> SystemWiFiControlRules::settle(const State& state, Request on) {
    // Without the switch the request means nothing: the operation stays as it is.
    if (!state.canToggle) return state.operation;
    // Off is always written, also when the power already reads off: "off" may mean unavailable.
    if (on && state.power == SystemWiFiPower::on) return SystemControlOperation::idle();
    return std::nullopt;
}

}  // namespace nimbrel
