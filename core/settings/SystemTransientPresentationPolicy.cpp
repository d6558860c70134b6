#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel {

namespace {

// The first major version whose own indicators take over volume (and, optionally, power and Focus).
constexpr int systemIndicatorsVersion = 26;

}  // namespace

std::unordered_set<HUDKind> SystemTransientPresentationPolicy::suppressedKinds(
    int macOSMajorVersion, const SystemIntegrationSettings& integration) {
    std::unordered_set<HUDKind> kinds;
    if (macOSMajorVersion >= systemIndicatorsVersion) {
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
                                                           bool shuttingDown, int macOSMajorVersion,
                                                           const SystemIntegrationSettings& integration) {
    if (!sourceEnabled || notificationsPaused || shuttingDown) {
        return false;
    }
    return !suppressedKinds(macOSMajorVersion, integration).contains(kind);
}

bool SystemTransientPresentationPolicy::allowsGenericAudioRouteEvent(int macOSMajorVersion) {
    return macOSMajorVersion < systemIndicatorsVersion;
}

}  // namespace nimbrel
