#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/events/HUDActionDescriptor.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

// What the System page's timer section shows, first case first.
enum class SystemTimerSectionContent {
    // The timer is switched on but its source has not reported itself started yet.
    collecting,
    // The custom duration editor.
    editor,
    // The presets and the custom-timer button.
    quickTimers,
    // The running or paused timer with its clock and its three buttons.
    live,
    // The timer switched off, with the way to the Sources settings.
    off,
    // A run whose sources are paused (safe mode), the timer switched on or off: nothing to act on or wait for.
    paused,
};

// The values the section is built from.
struct SystemTimerSectionState {
    // The timer switched on in the settings (without settings: its source enabled).
    bool featureOn = false;
    // The timer source reports itself enabled.
    bool sourceEnabled = false;
    TimerSnapshot::Phase phase = TimerSnapshot::Phase::idle;
    bool editorPresented = false;
    // The run's sources are paused (safe mode): the timer source never starts.
    bool sourcesPaused = false;

    // The source counts as running only while the feature is on.
    bool sourceRunning() const { return featureOn && sourceEnabled; }
    // A running or paused timer, while the feature is on.
    bool isLive() const;

    bool operator==(const SystemTimerSectionState&) const = default;
};

// One of the buttons of a live timer. A button without an action does nothing.
struct SystemTimerLiveAction {
    std::string_view symbol;
    std::string_view label;
    std::optional<HUDActionDescriptor> action;
};

namespace SystemTimerSectionPresentation {

// The quick presets, in minutes, in the order shown.
inline constexpr std::array<int, 3> presetMinutes{5, 10, 25};
// What "Add one minute" adds.
inline constexpr Duration extension = Duration::seconds(60);

SystemTimerSectionContent content(const SystemTimerSectionState& state);
// The custom editor closes when the feature turns off or a timer becomes live.
bool closesEditor(const SystemTimerSectionState& before, const SystemTimerSectionState& after);
// A preset's start: "system.timer.start.<minutes>", for minutes × 60 seconds.
HUDActionDescriptor presetStart(int minutes);
// Pause or Resume, "Add one minute" and Cancel, each acting for the phase the row is built in.
std::array<SystemTimerLiveAction, 3> liveActions(TimerSnapshot::Phase phase);
// The line under the clock: "Paused" or "Timer".
std::string_view liveCaption(TimerSnapshot::Phase phase);

}  // namespace SystemTimerSectionPresentation
}  // namespace nimbrel
