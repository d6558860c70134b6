/*
 * Renders a diagnostics input as labelled lines in a single pass: a title, one line per fact, then
 * the sources in the order the input holds them. Flags are written as "yes" or "no", and enum
 * values by their case names or through the local display policy helper. The function keeps no
 * state and changes nothing in its input, so the text depends only on that input and the brand
 * constants.
 */
#include "app/shell/DiagnosticsReport.h"

#include <sstream>
#include <string_view>

#include "app/shell/BrandConfig.h"
#include "core/events/CapabilityState.h"
#include "core/settings/CaseNames.h"

namespace nimbrel {

namespace {

std::string_view yesNo(bool value) {
    return value ? "yes" : "no";
}

// Returns an owned string, not a view, because the fixed case joins "fixed " with the display's
// UUID into a temporary that a view would outlive.
std::string displayPolicyText(const DisplayPolicy& policy) {
    switch (policy.kind()) {
    case DisplayPolicy::Kind::builtIn:
        return "builtIn";
    case DisplayPolicy::Kind::primary:
        return "primary";
    case DisplayPolicy::Kind::underPointer:
        return "underPointer";
    case DisplayPolicy::Kind::allDisplays:
        return "allDisplays";
    case DisplayPolicy::Kind::fixed:
        return "fixed " + policy.displayUUID();
    }
    // Only a value outside the enumerators gets here, and it leaves the policy line empty after
    // its label. Leaving out a default case lets the compiler warn when a new kind has no text.
    return {};
}

}  // namespace

std::string renderDiagnosticsReport(const DiagnosticsReportInput& input) {
    std::ostringstream out;
    const auto& integration = input.systemIntegration;
    const auto& router = input.routerDiagnostics;
    // The order of the insertions fixes the order of the lines. Two facts may be missing and get a
    // word of their own: an empty audio backend name reads "none", and an absent system lock state
    // reads "unknown" instead of "no". The lock value is dereferenced only on the branch where it
    // is present.
    out << BrandConfig::appName << " diagnostics\n"
        << "Version: " << BrandConfig::displayVersion() << '\n'
        << "Bundle identifier: " << BrandConfig::bundleIdentifier << '\n'
        << "System major version: " << input.macOSMajorVersion << '\n'
        << "Installation: " << caseName(input.installationKind) << '\n'
        << "Safe mode: " << yesNo(input.safeMode) << '\n'
        << "Island enabled: " << yesNo(input.hudEnabled) << '\n'
        << "Island notifications paused: " << yesNo(input.islandNotificationsPaused) << '\n'
        << "Displays with an island: " << input.displayCount << '\n'
        << "Notch detected: " << yesNo(input.notchDetected) << '\n'
        << "Display policy: " << displayPolicyText(input.displayPolicy) << '\n'
        << "Audio output backend: " << (input.audioOutputBackend.empty() ? "none" : input.audioOutputBackend) << '\n'
        << "Settings recovered from corruption: " << yesNo(input.settingsRecoveredFromCorruption) << '\n'
        << "Launch at login: " << caseName(input.launchAtLogin) << " (desired: " << yesNo(input.launchAtLoginDesired)
        << ", last operation failed: " << yesNo(input.launchAtLoginLastOperationFailed) << ")\n"
        << "Notification permission: " << caseName(input.notificationPermission) << '\n'
        << "Calendar permission: " << caseName(input.calendarPermission) << '\n'
        << "Lock-screen widget: " << yesNo(input.lockWidgetEnabled)
        << " (private space requested: " << yesNo(input.lockCompatibilityRequested)
        << ", active: " << yesNo(input.lockSpaceActive) << ", latch locked: " << yesNo(input.lockLatchLocked)
        << ", system locked: "
        << (input.lockSystemLocked ? yesNo(*input.lockSystemLocked) : std::string_view("unknown")) << ")\n"
        << "Alert profile: " << caseName(integration.mode)
        << " (headphone connections: " << yesNo(integration.headphoneConnectionAlerts)
        << ", calendar: " << yesNo(integration.calendarAlerts)
        << ", timer alerts: " << caseName(integration.timerAlertDestination)
        << ", timer sound: " << yesNo(integration.timerSoundEnabled) << ")\n"
        << "Router: submitted " << router.submitted << ", presented " << router.presented << ", coalesced "
        << router.coalesced << ", enqueued " << router.enqueued << ", dropped for cooldown " << router.droppedCooldown
        << ", for overflow " << router.droppedOverflow << ", as stale " << router.droppedStale << ", as suppressed "
        << router.droppedSuppressed << ", handed back " << router.reconciledModeMismatch << '\n'
        << "Sources: " << input.capabilities.size() << '\n';
    // These lines follow the "Sources:" count, one for each entry counted there, indented by two
    // spaces; with no sources the report ends at "Sources: 0".
    for (const auto& source : input.capabilities) {
        out << "  " << source.sourceID.rawValue << ": " << rawValue(source.state);
        // The detail is optional: without one the line is just the id and the state, with no empty
        // parentheses.
        if (source.detail) {
            out << " (" << *source.detail << ')';
        }
        out << '\n';
    }
    return out.str();
}

}  // namespace nimbrel
