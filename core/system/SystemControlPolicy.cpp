/*
 * Stateless functions that turn the audio and Wi-Fi controls' phases, operations and outputs into
 * what the page draws. The failure notices rest on `shownFailure`, which feeds both `retry` and
 * `notices`. The output picker rests on `audioOutputMenuEnabled`, which gates `canSelectOutput`
 * and through it each output's menu item. Results depend on the arguments alone.
 */
#include "core/system/SystemControlPolicy.h"

#include <algorithm>

namespace nimbrel::SystemControlPolicy {

std::optional<SystemControlFailure> shownFailure(SystemControlPhase phase, SystemControlOperation operation) {
    if (operation.kind == SystemControlOperation::Kind::failed) return operation.failure;
    if (phase.kind == SystemControlPhase::Kind::unavailable) return phase.failure;
    return std::nullopt;
}

SystemControlRetry retry(SystemControlPhase phase, SystemControlOperation operation, bool hasLastWrite) {
    // Tested first, so a missing permission leads to the settings even when a write is known. With
    // no failure the empty optional equals no value, and the call falls through to `refresh`.
    if (shownFailure(phase, operation) == SystemControlFailure::authorizationRequired) {
        return SystemControlRetry::openSettings;
    }
    // Matches this one write failure only: `outputRemoved`, for example, ends in `refresh` even
    // when `hasLastWrite` is true.
    if (operation == SystemControlOperation::failed(SystemControlFailure::operationFailed) && hasLastWrite) {
        return SystemControlRetry::resendLastWrite;
    }
    return SystemControlRetry::refresh;
}

SystemControlNotices notices(const SystemControlNoticeSource& audio, const SystemControlNoticeSource& wifi) {
    SystemControlNotices shown{shownFailure(audio.phase, audio.operation), shownFailure(wifi.phase, wifi.operation)};
    const SystemControlRetry audioRetry = retry(audio.phase, audio.operation, audio.hasLastWrite);
    // Resending is excluded because each button would repeat its own control's write. Two
    // `operationFailed` notices with known writes therefore both stay.
    const bool sameNotice = shown.audio && shown.audio == shown.wifi &&
                            audioRetry != SystemControlRetry::resendLastWrite &&
                            audioRetry == retry(wifi.phase, wifi.operation, wifi.hasLastWrite);
    if (sameNotice) shown.wifi.reset();
    return shown;
}

bool audioOutputMenuEnabled(const SystemAudioControlState& state) {
    return state.phase.kind == SystemControlPhase::Kind::ready &&
           state.operation.kind != SystemControlOperation::Kind::pending &&
           std::ranges::any_of(state.outputs, [](const auto& output) { return output.isSelectable; });
}

bool canSelectOutput(const std::string& id, const SystemAudioControlState& state) {
    if (!audioOutputMenuEnabled(state) || state.selectedID == id) return false;
    return std::ranges::any_of(state.outputs, [&](const auto& output) {
        return output.id == id && output.isSelectable && !output.isSelected;
    });
}

std::optional<std::string> readBackSelection(const SystemAudioControlState& state) {
    if (state.selectedID) return state.selectedID;
    const auto selected = std::ranges::find_if(state.outputs, [](const auto& output) { return output.isSelected; });
    return selected != state.outputs.end() ? std::optional(selected->id) : std::nullopt;
}

SystemAudioOutputMenu audioOutputMenu(const SystemAudioControlState& state, const std::string& selectedTitle) {
    SystemAudioOutputMenu menu;
    const auto readBack = readBackSelection(state);
    const bool listed = readBack &&
                        std::ranges::any_of(state.outputs, [&](const auto& output) { return output.id == *readBack; });
    // The placeholder must go in before the outputs: index 0, the fallback below, then points at
    // it.
    if (!listed) menu.items.push_back({selectedTitle, std::nullopt, false, false});
    for (const auto& output : state.outputs) {
        menu.items.push_back(
            {output.name, output.id, readBack == output.id || output.isSelected, canSelectOutput(output.id, state)});
    }
    // With nothing read back, the empty `readBack` equals the placeholder's absent id. With an id
    // read back but not listed, nothing matches and the fallback 0 gives the placeholder too.
    const auto shown = std::ranges::find_if(menu.items, [&](const auto& item) { return item.id == readBack; });
    menu.shownIndex = shown != menu.items.end() ? static_cast<std::size_t>(shown - menu.items.begin()) : 0;
    menu.enabled = audioOutputMenuEnabled(state);
    return menu;
}

}  // namespace nimbrel::SystemControlPolicy
