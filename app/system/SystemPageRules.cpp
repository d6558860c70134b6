/*
 * Decides, from the arguments alone and without keeping state, which optional sections the System
 * page shows and where its Bluetooth notice leads.
 */
#include "app/system/SystemPageRules.h"

namespace nimbrel::SystemPageRules {

SystemPageSections sections(const std::optional<SystemPageSettings>& settings, bool timerSourceEnabled,
                            TimerSnapshot::Phase timerPhase) {
    if (!settings) return {};
    const bool live = timerPhase == TimerSnapshot::Phase::running || timerPhase == TimerSnapshot::Phase::paused;
    // With presets off, a paused countdown shows the timer section if its source is switched on
    // and hides it if the source is off.
    return {.showsHeadphones = settings->showsHeadphones,
            .showsStatus = settings->showsStatus,
            .showsTimer = settings->showsTimerPresets || (timerSourceEnabled && live)};
}

std::optional<SystemControlRoute> bluetoothNoticeRoute(SystemSourcePhase phase) {
    // There is no default case, so a compiler can warn when a phase is added.
    switch (phase) {
    case SystemSourcePhase::ready:
    case SystemSourcePhase::empty:
        return SystemControlRoute::systemSettings;
    case SystemSourcePhase::disabled:
    case SystemSourcePhase::needsPermission:
        return SystemControlRoute::bluetoothAudioSwitch;
    case SystemSourcePhase::loading:
    case SystemSourcePhase::unavailable:
    case SystemSourcePhase::failed:
        break;
    }
    return std::nullopt;
}

}  // namespace nimbrel::SystemPageRules
