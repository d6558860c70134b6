/*
 * Turns one Input snapshot into a single text, written front to back into a string stream:
 * identity and settings first, then a summary and a line for each source, then the router's
 * counters and the backends. The helpers of the unnamed namespace each turn one value into its
 * wording, and report sets those words between fixed labels. Nothing is kept between calls and the
 * input is only read, so equal inputs give equal text. Suppressed kinds and sources are sorted on
 * local copies, so the order in which they were gathered does not decide the order in the text.
 */
#include "app/shell/DiagnosticsExporter.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/shell/BrandConfig.h"
#include "core/events/CapabilityState.h"
#include "core/settings/CaseNames.h"
#include "core/settings/SystemTransientPresentationPolicy.h"

namespace nimbrel::DiagnosticsExporter {

namespace {

// The longest source detail the report keeps, in code points.
constexpr std::size_t longestReportedDetail = 160;

std::string_view boolText(bool value) {
    return value ? "true" : "false";
}

// Writes only the kind. A fixed policy reads "fixed", without saying which display it is fixed to.
std::string_view displayPolicyText(const DisplayPolicy& policy) {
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
        return "fixed";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler that
    // checks switches over enums can point here when a kind is added.
    return {};
}

// Where the program lies, in this platform's words.
std::string_view installationText(InstallationKind kind) {
    switch (kind) {
    case InstallationKind::developmentExecutable:
        return "not installed (a bare executable)";
    case InstallationKind::installedSystemWide:
        return "installed in a system-wide prefix";
    case InstallationKind::installedOutsideSystemPrefixes:
        return "installed outside the system-wide prefixes";
    }
    return {};
}

// The raw values of the kinds left to the system's own indicators, in text order, joined by ",".
std::string suppressedKindsText(const Input& input) {
    // Holds views, not copies, so the text rawValue returns must outlive this loop and the join
    // below.
    std::vector<std::string_view> kinds;
    for (const HUDKind kind :
         SystemTransientPresentationPolicy::suppressedKinds(input.desktopShowsVolumePopup, input.systemIntegration)) {
        kinds.push_back(rawValue(kind));
    }
    // Makes the result independent of the order in which the policy returns the kinds.
    std::ranges::sort(kinds);
    std::string joined;
    for (const std::string_view kind : kinds) {
        // The separator goes before each kind but the first: "b" and "a" become "a,b". With no
        // suppressed kinds the text stays empty, and the report shows "policy-suppressed="
        // followed at once by the semicolon.
        joined += joined.empty() ? "" : ",";
        joined += kind;
    }
    return joined;
}

// A source's detail on one line: line breaks become spaces, and only its first code points are kept
// (the UTF-8 text is cut before the lead byte of the first code point past them).
std::string detailText(std::string detail) {
    // The detail was taken by value, so these edits never reach the input. Each character is
    // replaced on its own: a "\r\n" pair becomes two spaces.
    std::ranges::replace(detail, '\r', ' ');
    std::ranges::replace(detail, '\n', ' ');
    std::size_t codePoints = 0;
    for (std::size_t index = 0; index < detail.size(); ++index) {
        // UTF-8 continuation bytes have the form 10xxxxxx. For "é" (0xC3 0xA9) the mask gives 0xC0
        // and then 0x80, so only the first byte counts as a code point. The cast keeps the test
        // independent of whether char is signed.
        const bool continuation = (static_cast<unsigned char>(detail[index]) & 0xC0U) == 0x80U;
        // The count rises only on bytes that begin a code point, because the increment is skipped
        // for continuation bytes. At the 161st such byte the text is cut just before it, leaving
        // 160 whole code points; 161 ASCII letters are cut to size 160, and 160 stay as they are.
        if (!continuation && ++codePoints > longestReportedDetail) {
            detail.resize(index);
            break;
        }
    }
    return detail;
}

// The states counted as "attention" in the source summary. A source in neither these states nor
// active counts only towards the total, so the first two numbers need not add up to the third.
bool needsAttention(CapabilityState state) {
    return state == CapabilityState::needsPermission || state == CapabilityState::notImplemented ||
           state == CapabilityState::failed;
}

}  // namespace

std::string report(const Input& input) {
    std::ostringstream out;
    const auto& integration = input.systemIntegration;
    const auto& router = input.routerDiagnostics;
    // Decides whether the real application ID is shown; a development run gets a fixed text in its
    // place.
    const bool installed = input.installationKind != InstallationKind::developmentExecutable;
    // The order of these insertions is the order of the report's lines. The system's lock state is
    // read only when it is present and otherwise written as "unknown", which keeps "could not be
    // read" apart from "false".
    out << BrandConfig::appName << ' ' << BrandConfig::version() << " (" << BrandConfig::build() << ")\n"
        << input.systemVersion << '\n'
        << "application ID: " << (installed ? BrandConfig::applicationID : std::string_view("dev-run (not installed)"))
        << '\n'
        << "installation: " << installationText(input.installationKind) << '\n'
        << '\n'
        << "HUD enabled: " << boolText(input.hudEnabled) << '\n'
        << "island notifications paused: " << boolText(input.islandNotificationsPaused)
        << "; timer notifications are not muted by this pause\n"
        << "system integration: " << caseName(integration.mode) << "; policy-suppressed=" << suppressedKindsText(input)
        << "; native banner visibility not observed\n"
        << "headphone connection alerts: " << boolText(integration.headphoneConnectionAlerts)
        << "; calendar alerts: " << boolText(integration.calendarAlerts) << '\n'
        << "timer preferred channel: " << caseName(integration.timerAlertDestination)
        << "; requested system sound: " << boolText(integration.timerSoundEnabled) << '\n'
        << "safe mode: " << boolText(input.safeMode) << '\n'
        << "displays: " << input.displayCount << ", notch detected: " << boolText(input.notchDetected) << '\n'
        << "display policy: " << displayPolicyText(input.displayPolicy) << '\n'
        << "lock widget: enabled=" << boolText(input.lockWidgetEnabled)
        << ", compatibility requested=" << boolText(input.lockCompatibilityRequested)
        << ", attachment active=" << boolText(input.lockSpaceActive) << '\n'
        << "lock state: latch=" << boolText(input.lockLatchLocked)
        << ", system=" << (input.lockSystemLocked ? boolText(*input.lockSystemLocked) : std::string_view("unknown"))
        << "; compositor visibility not verified\n"
        << "launch at login: desired=" << boolText(input.launchAtLoginDesired)
        << ", effective=" << caseName(input.launchAtLogin)
        << ", last operation failed=" << boolText(input.launchAtLoginLastOperationFailed) << '\n'
        << "notifications permission: " << caseName(input.notificationPermission) << '\n'
        << "calendar permission: " << caseName(input.calendarPermission) << '\n'
        << "settings recovery used: " << boolText(input.settingsRecoveredFromCorruption) << '\n'
        << '\n';

    const auto active = std::ranges::count(input.capabilities, CapabilityState::active, &SourceCapabilities::state);
    const auto attention = std::ranges::count_if(input.capabilities, needsAttention, &SourceCapabilities::state);
    out << "source summary: active=" << active << ", attention=" << attention << ", total=" << input.capabilities.size()
        << '\n'
        << "sources:\n";
    // Sorting works in place and the input is const, so the sources are copied first.
    std::vector<SourceCapabilities> sources = input.capabilities;
    // Being stable, the sort leaves sources with the same id in the order they were gathered.
    std::ranges::stable_sort(sources, {}, [](const SourceCapabilities& source) { return source.sourceID.rawValue; });
    for (const auto& source : sources) {
        out << "  " << source.sourceID.rawValue << ": " << rawValue(source.state);
        // Without a detail the line ends after the state; a detail that is present but empty still
        // writes its parentheses.
        if (source.detail) {
            out << " (" << detailText(*source.detail) << ')';
        }
        out << '\n';
    }
    out << '\n'
        << "router: submitted=" << router.submitted << " presented=" << router.presented
        << " coalesced=" << router.coalesced << " enqueued=" << router.enqueued << '\n'
        << "dropped: cooldown=" << router.droppedCooldown << " overflow=" << router.droppedOverflow
        << " stale=" << router.droppedStale << " suppressed=" << router.droppedSuppressed << '\n'
        << "reconciled mode mismatches: " << router.reconciledModeMismatch << '\n'
        << "backends:";
    // A space before the first pair and ", " before each later one give "backends: a=x, b=y". With
    // no pairs the report ends at "backends:".
    std::string_view separator = " ";
    for (const auto& [facility, backend] : input.facilityBackends) {
        out << separator << facility << '=' << backend;
        separator = ", ";
    }
    return out.str();
}

}  // namespace nimbrel::DiagnosticsExporter
