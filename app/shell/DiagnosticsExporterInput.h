#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/ProgramLocation.h"
#include "core/display/DisplayPolicy.h"
#include "core/events/RouterDiagnostics.h"
#include "core/events/SourceCapabilities.h"
#include "core/settings/CaseNames.h"
#include "core/settings/SystemIntegrationSettings.h"

namespace nimbrel {

// A permission as the permission centre reports it.
enum class PermissionStatus { notDetermined, authorized, denied, unsupported };
template <>
struct CaseNames<PermissionStatus> {
    static constexpr std::array<std::string_view, 4> names{"notDetermined", "authorized", "denied", "unsupported"};
};

// The autostart entry's registration state.
enum class AutostartState { unsupported, enabled, disabled, requiresApproval };
template <>
struct CaseNames<AutostartState> {
    static constexpr std::array<std::string_view, 4> names{"unsupported", "enabled", "disabled", "requiresApproval"};
};

// What the diagnostics report is made of (the report itself is in DiagnosticsExporter.h).
namespace DiagnosticsExporter {

// Where the running program lies. The report writes each in this platform's words; the installation
// advisor reminds the person of the last.
enum class InstallationKind {
    // A bare executable, not installed (a run from the build tree).
    developmentExecutable,
    // Installed in a system-wide prefix ("/usr", "/usr/local" or under "/opt").
    installedSystemWide,
    // Installed in a prefix of its own elsewhere (under the home folder, most often).
    installedOutsideSystemPrefixes,
};

// Classifies the program's location: anything not installed is a development executable; an
// installation in a system-wide prefix lies with the applications; any other lies outside them.
InstallationKind classify(const ProgramLocation& location);

// One snapshot of everything the diagnostics report describes, gathered by the composition root from
// its components at one moment.
struct Input {
    std::vector<SourceCapabilities> capabilities;
    RouterDiagnostics routerDiagnostics;
    PermissionStatus notificationPermission = PermissionStatus::notDetermined;
    PermissionStatus calendarPermission = PermissionStatus::notDetermined;
    AutostartState launchAtLogin = AutostartState::unsupported;
    bool launchAtLoginDesired = false;
    bool launchAtLoginLastOperationFailed = false;
    std::size_t displayCount = 0;
    bool notchDetected = false;
    bool hudEnabled = true;
    bool safeMode = false;
    DisplayPolicy displayPolicy;
    bool lockWidgetEnabled = false;
    bool lockSpaceActive = false;
    bool settingsRecoveredFromCorruption = false;
    InstallationKind installationKind = InstallationKind::developmentExecutable;
    bool lockCompatibilityRequested = false;
    bool lockLatchLocked = false;
    // Absent when the system's lock state cannot be read.
    std::optional<bool> lockSystemLocked;
    bool islandNotificationsPaused = false;
    SystemIntegrationSettings systemIntegration;
    bool desktopShowsVolumePopup = false;
    // The running system: its kernel and release ("linux 6.1.0 (Debian GNU/Linux 12 (bookworm))").
    std::string systemVersion;
    // Which backend serves each facility of the system that has a real and a simulated form, as
    // (facility, backend) in a fixed order.
    std::vector<std::pair<std::string, std::string>> facilityBackends;

    bool operator==(const Input&) const = default;
};

}  // namespace DiagnosticsExporter

}  // namespace nimbrel
