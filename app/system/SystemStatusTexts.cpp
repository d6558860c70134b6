/*
 * Maps control states and failures to fixed English phrases, and finds the name of the selected
 * audio output. The phrases are string literals, so the returned views stay valid for the whole
 * run; the output name is returned as an owned string instead, because it comes out of the state
 * passed in.
 */
#include "app/system/SystemStatusTexts.h"

#include <algorithm>
#include <string>

namespace nimbrel::SystemStatusTexts {

std::string_view failureLabel(SystemControlFailure failure) {
    switch (failure) {
    case SystemControlFailure::noAudioOutput:
        return "No audio outputs are available.";
    case SystemControlFailure::outputRemoved:
        return "This audio output was disconnected.";
    case SystemControlFailure::outputNotSelectable:
        return "This device cannot be used as an audio output.";
    case SystemControlFailure::noWiFiInterface:
        return "No Wi-Fi adapter is available.";
    case SystemControlFailure::authorizationRequired:
        return "The system requires permission to change this setting.";
    case SystemControlFailure::monitoringUnavailable:
        return "Live system state is unavailable. Try refreshing.";
    case SystemControlFailure::operationFailed:
        return "The change could not be confirmed. Try again.";
    }
    // Reached only by a value outside the enum, which then reads like a failed operation.
    return "The change could not be confirmed. Try again.";
}

std::string_view wifiStateLabel(const SystemWiFiControlState& state) {
    switch (state.phase.kind) {
    case SystemControlPhase::Kind::ready:
        // A ready phase can still lack a power reading; the check must come before the dereference
        // below.
        if (!state.power) return "Unavailable";
        return *state.power == SystemWiFiPower::on ? "On" : "Off";
    case SystemControlPhase::Kind::loading:
        return "Loading…";
    default:
        return "Unavailable";
    }
}

std::optional<std::string> selectedOutputName(const SystemAudioControlState& state) {
    // Either mark is enough: the state's selected id or the output's own flag. The first match in
    // list order wins, so if the two marks point at different outputs, the earlier one is named.
    const auto selected = std::ranges::find_if(
        state.outputs, [&](const auto& output) { return output.id == state.selectedID || output.isSelected; });
    return selected != state.outputs.end() ? std::optional(selected->name) : std::nullopt;
}

std::string_view noSelectionLabel(const SystemAudioControlState& state) {
    switch (state.phase.kind) {
    case SystemControlPhase::Kind::loading:
        return "Loading…";
    case SystemControlPhase::Kind::ready:
        // A ready phase separates two cases: nothing to choose from, and outputs listed with none
        // of them chosen.
        return state.outputs.empty() ? "No audio outputs" : "Choose audio output";
    default:
        return "Unavailable";
    }
}

}  // namespace nimbrel::SystemStatusTexts
