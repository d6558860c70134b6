#pragma once

#include <unordered_set>

#include "core/events/HUDKind.h"
#include "core/settings/SystemIntegrationSettings.h"

namespace nimbrel {

// Which kinds of event the program leaves to the operating system's own indicators and alerts, from
// the system's major version (14, 15, 26, ...) and the user's alert profile.
struct SystemTransientPresentationPolicy {
    SystemTransientPresentationPolicy() = delete;

    // From version 26 on: volume, and in complementary mode also power and focus. On every version:
    // calendar when calendar alerts are off.
    static std::unordered_set<HUDKind> suppressedKinds(int macOSMajorVersion,
                                                       const SystemIntegrationSettings& integration);

    // Exactly when headphone connection alerts are off.
    static bool suppressesHeadphoneConnections(const SystemIntegrationSettings& integration);

    // Whether a source may raise its automatic alert cue for `kind`: only while it is enabled,
    // notifications are not paused, the program is not shutting down and the kind is not suppressed.
    static bool allowsAutomaticCue(HUDKind kind, bool sourceEnabled, bool notificationsPaused, bool shuttingDown,
                                   int macOSMajorVersion, const SystemIntegrationSettings& integration);

    // Generic audio-route announcements are the program's own before version 26 only.
    static bool allowsGenericAudioRouteEvent(int macOSMajorVersion);
};

}  // namespace nimbrel
