/*
 * Pairs the five glance durations with their HUD kinds and converts them from seconds.
 */
#include "core/settings/NotificationSettings.h"

#include <utility>

namespace nimbrel {

std::map<HUDKind, Duration> NotificationSettings::peekDurationsByKind() const {
    const std::pair<HUDKind, double> seconds[] = {
        {HUDKind::power, battery.durationSeconds},        {HUDKind::audioActivity, bluetooth.durationSeconds},
        {HUDKind::volume, sound.durationSeconds},         {HUDKind::focus, focus.durationSeconds},
        {HUDKind::connectivity, network.durationSeconds},
    };
    std::map<HUDKind, Duration> durations;
    for (const auto& [kind, value] : seconds) {
        // A value that does not convert leaves its kind out of the map, so a reader of the map
        // must expect a missing key.
        if (const auto duration = Duration::fromSeconds(value)) {
            durations.emplace(kind, *duration);
        }
    }
    return durations;
}

}  // namespace nimbrel
