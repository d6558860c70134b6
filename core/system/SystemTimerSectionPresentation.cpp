/*
 * Decides what the timer section shows and which actions its buttons carry. `content` picks one
 * view from the section's state, `closesEditor` compares two successive states, and the remaining
 * functions build the preset and live-timer controls. The shared test for a running or paused
 * phase keeps the live view, the editor's closing and the extend button in agreement.
 */
#include "core/system/SystemTimerSectionPresentation.h"

#include <string>

namespace nimbrel {

namespace {

using CountdownPhase = TimerSnapshot::Phase;

bool runsOrPauses(CountdownPhase phase) {
    return phase == CountdownPhase::running || phase == CountdownPhase::paused;
}

}  // namespace

bool SystemTimerSectionState::isLive() const {
    return featureOn && runsOrPauses(phase);
}

namespace SystemTimerSectionPresentation {

SystemTimerSectionContent content(const SystemTimerSectionState& state) {
    // The order of these checks is the priority. Paused sources come first because the timer
    // source never starts then, and `collecting` would wait without end.
    if (state.sourcesPaused) return SystemTimerSectionContent::paused;
    if (!state.featureOn) return SystemTimerSectionContent::off;
    // Precedes the live check, so a running phase still shows `collecting` until the source is
    // enabled.
    if (!state.sourceEnabled) return SystemTimerSectionContent::collecting;
    if (state.isLive()) return SystemTimerSectionContent::live;
    return state.editorPresented ? SystemTimerSectionContent::editor : SystemTimerSectionContent::quickTimers;
}

bool closesEditor(const SystemTimerSectionState& before, const SystemTimerSectionState& after) {
    // Both halves look for a change, not a condition: going from running to paused is live on both
    // sides and returns false, while idle to running returns true.
    return (before.featureOn && !after.featureOn) || (!before.isLive() && after.isLive());
}

HUDActionDescriptor presetStart(int minutes) {
    // For 5 minutes the id is "system.timer.start.5" and the duration 300 seconds.
    return {.id = "system.timer.start." + std::to_string(minutes),
            .kind = HUDActionKind::timerStart(Duration::seconds(minutes * 60))};
}

std::array<SystemTimerLiveAction, 3> liveActions(CountdownPhase phase) {
    const bool running = phase == CountdownPhase::running;
    // The texts are string literals, so the `string_view` fields stay valid after the array is
    // returned. Only the extend button can lack an action, when the phase is neither running nor
    // paused.
    return {SystemTimerLiveAction{
                .symbol = running ? "pause.fill" : "play.fill",
                .label = running ? "Pause" : "Resume",
                .action =
                    HUDActionDescriptor{.id = running ? "system.timer.pause" : "system.timer.resume",
                                        .kind = running ? HUDActionKind::timerPause() : HUDActionKind::timerResume()}},
            SystemTimerLiveAction{.symbol = "plus",
                                  .label = "Add one minute",
                                  .action = runsOrPauses(phase) ? std::optional(HUDActionDescriptor{
                                                                      .id = "system.timer.extend",
                                                                      .kind = HUDActionKind::timerExtend(extension)})
                                                                : std::nullopt},
            SystemTimerLiveAction{
                .symbol = "stop.fill",
                .label = "Cancel",
                .action = HUDActionDescriptor{.id = "system.timer.cancel", .kind = HUDActionKind::timerCancel()}}};
}

std::string_view liveCaption(CountdownPhase phase) {
    return phase == CountdownPhase::paused ? "Paused" : "Timer";
}

}  // namespace SystemTimerSectionPresentation
}  // namespace nimbrel
