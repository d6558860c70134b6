#include "core/settings/SystemTransientPresentationPolicy.h"

#include <array>
#include <string_view>

namespace nimbrel {

namespace {

// The desktop sessions whose shell shows a popup of its own when the volume changes.
constexpr std::array<std::string_view, 9> desktopsWithVolumePopup{
    "GNOME", "KDE", "Cinnamon", "X-Cinnamon", "Unity", "Budgie", "Budgie:GNOME", "Pantheon", "MATE"};

}  // namespace

bool SystemTransientPresentationPolicy::desktopShowsVolumePopup(std::string_view currentDesktops) {
    while (!currentDesktops.empty()) {
        const std::size_t end = currentDesktops.find(':');
        const std::string_view name = currentDesktops.substr(0, end);
        for (const std::string_view known : desktopsWithVolumePopup) {
            if (name == known) return true;
        }
        currentDesktops.remove_prefix(end == std::string_view::npos ? currentDesktops.size() : end + 1);
    }
    return false;
}

bool SystemTransientPresentationPolicy::simulatedSystemShowsVolumePopup(int majorVersion) {
    return majorVersion >= firstSimulatedVersionWithVolumePopup;
}

std::unordered_set<HUDKind> SystemTransientPresentationPolicy::suppressedKinds(
    bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration) {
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
    if (!sourceEnabled || notificationsPaused || shuttingDown) {
        return false;
    }
    return !suppressedKinds(desktopShowsVolumePopup, integration).contains(kind);
}

bool SystemTransientPresentationPolicy::allowsGenericAudioRouteEvent(bool desktopShowsVolumePopup) {
    return !desktopShowsVolumePopup;
}

}  // namespace nimbrel
