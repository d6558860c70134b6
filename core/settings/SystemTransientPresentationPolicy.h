#pragma once

#include <string_view>
#include <unordered_set>

#include "core/events/HUDKind.h"
#include "core/settings/SystemIntegrationSettings.h"

namespace nimbrel {

// Which kinds of event the program leaves to the desktop's own popups and alerts, from whether the
// desktop shows its own volume popup and the user's alert profile.
struct SystemTransientPresentationPolicy {
    SystemTransientPresentationPolicy() = delete;

    // The simulated system stands for a desktop with its own volume popup from this version on.
    static constexpr int firstSimulatedVersionWithVolumePopup = 26;

    // Whether the desktop session named by XDG_CURRENT_DESKTOP (a colon-separated list) shows its own
    // popup for volume changes: GNOME, KDE Plasma, Cinnamon, Unity, Budgie, Pantheon and MATE do; a bare
    // window manager such as openbox does not.
    static bool desktopShowsVolumePopup(std::string_view currentDesktops);
    // Whether a simulated system of that major version stands for such a desktop.
    static bool simulatedSystemShowsVolumePopup(int majorVersion);

    // Where the desktop shows its own volume popup: volume, and in complementary mode also power and
    // focus. Everywhere: calendar when calendar alerts are off.
    static std::unordered_set<HUDKind> suppressedKinds(bool desktopShowsVolumePopup,
                                                       const SystemIntegrationSettings& integration);

    // Exactly when headphone connection alerts are off.
    static bool suppressesHeadphoneConnections(const SystemIntegrationSettings& integration);

    // Whether a source may raise its automatic alert cue for `kind`: only while it is enabled,
    // notifications are not paused, the program is not shutting down and the kind is not suppressed.
    static bool allowsAutomaticCue(HUDKind kind, bool sourceEnabled, bool notificationsPaused, bool shuttingDown,
                                   bool desktopShowsVolumePopup, const SystemIntegrationSettings& integration);

    // Generic audio-route announcements are the program's own only where the desktop has no volume popup.
    static bool allowsGenericAudioRouteEvent(bool desktopShowsVolumePopup);
};

}  // namespace nimbrel
