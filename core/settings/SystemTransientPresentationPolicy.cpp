/*
 * Decides which alerts the program raises itself and which it leaves to the desktop, as pure
 * functions of their arguments. The caller first finds out whether the desktop has a volume popup
 * and passes that answer on; allowsAutomaticCue then combines it with the alert profile through
 * suppressedKinds.
 */
#include "core/settings/SystemTransientPresentationPolicy.h"

#include <string_view>

#include "core/settings/CurrentDesktops.h"

namespace nimbrel {

bool SystemTransientPresentationPolicy::desktopShowsVolumePopup(std::string_view currentDesktops) {
    return currentDesktopsInclude(currentDesktops, {"GNOME", "KDE", "Cinnamon", "X-Cinnamon", "Unity", "Budgie",
                                                    "Budgie:GNOME", "Pantheon", "MATE"});
}

bool SystemTransientPresentationPolicy::simulatedSystemShowsVolumePopup(int majorVersion) {
    return majorVersion >= firstSimulatedVersionWithVolumePopup;
}

std::unordered_set<HUDKind> SystemTransientPresentationPolicy::suppressedKinds(
    bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration) {
    // The two conditions add up independently: with a popup, custom mode and calendar alerts off,
    // the result is volume and calendar; without a popup the mode has no effect.
    std::unordered_set<HUDKind> kinds;
    if (desktopShowsVolumePopup) {
        kinds.insert(HUDKind::volume);
        if (integration.mode == SystemAlertIntegrationMode::complementary) {
            kinds.insert({HUDKind::power, HUDKind::focus});
        }
    }
    if (!integration.calendarAlerts) {
        kinds.insert(HUDKind::calendar);
    }
    return kinds;
}

bool SystemTransientPresentationPolicy::suppressesHeadphoneConnections(const SystemIntegrationSettings& integration) {
    return !integration.headphoneConnectionAlerts;
}

bool SystemTransientPresentationPolicy::allowsAutomaticCue(HUDKind kind, bool sourceEnabled, bool notificationsPaused,
                                                           bool shuttingDown, bool desktopShowsVolumePopup,
                                                           const SystemIntegrationSettings& integration) {
    // Any one of these blocks the cue whatever its kind, so the alert profile matters only after
    // they pass.
    if (!sourceEnabled || notificationsPaused || shuttingDown) {
        return false;
    }
    return !suppressedKinds(desktopShowsVolumePopup, integration).contains(kind);
}

bool SystemTransientPresentationPolicy::allowsGenericAudioRouteEvent(bool desktopShowsVolumePopup) {
    return !desktopShowsVolumePopup;
}

}  // namespace nimbrel
