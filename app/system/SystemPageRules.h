#pragma once

#include <optional>

#include "app/sources/SystemSourceSnapshot.h"
#include "core/settings/SystemPageSettings.h"
#include "core/time/TimerSnapshot.h"

namespace nimbrel {

// Where a button of the System page leads.
enum class SystemControlRoute {
    // The desktop's settings.
    systemSettings,
    // The Bluetooth audio source's switch in the program's settings.
    bluetoothAudioSwitch,
};

// Which optional sections the System page shows.
struct SystemPageSections {
    bool showsHeadphones = true;
    bool showsStatus = true;
    bool showsTimer = true;

    bool operator==(const SystemPageSections&) const = default;
};

namespace SystemPageRules {

// Without settings every section shows. The timer section shows while its presets are wanted, and
// otherwise only while a countdown of a switched-on timer source runs or is paused.
SystemPageSections sections(const std::optional<SystemPageSettings>& settings, bool timerSourceEnabled,
                            TimerSnapshot::Phase timerPhase);

// Where the Bluetooth notice leads by the source's phase: to the desktop's settings while the source runs
// with or without devices, to the source's switch while it is off or not allowed; nowhere otherwise.
std::optional<SystemControlRoute> bluetoothNoticeRoute(SystemSourcePhase phase);

}  // namespace SystemPageRules
}  // namespace nimbrel
